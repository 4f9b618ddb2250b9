#include "app/Main.h"

TformMain* formMain = nullptr;

TformMain::TformMain() : tk::Form(L"formMain") {}

TformMain::~TformMain() = default;

void TformMain::FormCreate() {}
void TformMain::FormDestroy() {}
void TformMain::FormShow() {}
void TformMain::JvToolBar1MouseEnter() {}
void TformMain::mnuBlankClick() {}
void TformMain::JclExceptionHandler(tk::Control*, const std::exception&) {}
void TformMain::SetColors(TColor, TColor, TColor) {}
void TformMain::BrightBoldText() {}
void TformMain::DimUnBoldText() {}
void TformMain::SetMenuBackgroundColor() {}
void TformMain::FormPaint() {}
void TformMain::mnuUseDefaultColoursClick() {}
void TformMain::mnuUseCustomColoursClick() {}
void TformMain::mnuSetCustomColoursToBlackAndRedClick() {}
void TformMain::mnuSetCustomFontColorClick() {}
void TformMain::mnuSetCustomBackgroundColourClick() {}
void TformMain::mnuBrightBoldTextClick() {}
void TformMain::PositionMinimizedForm() {}
void TformMain::WMNCLBUTTONDOWN(int) {}
void TformMain::WMGetMinMaxInfo(int&, int&, int&, int&) {}
void TformMain::WMExitSizeMove() {}
void TformMain::mnuEnableMinimizeCvaneWindowOptionsClick() {}
void TformMain::mnuAutoMinimizeCvaneWindowOnConnectClick() {}
void TformMain::mnuUpperLeftClick() {}
void TformMain::mnuLowerLeftClick() {}
void TformMain::mnuUpperRightClick() {}
void TformMain::mnuLowerRightClick() {}
void TformMain::mnuAsSetByUserClick() {}
void TformMain::Initialize() {}
void TformMain::ShowAllMenuItems() {}
void TformMain::HideSomeMenuItems() {}
void TformMain::mnuAboutClick() {}
std::wstring SetHTMLFontColourStr(TColor) { return {}; }
