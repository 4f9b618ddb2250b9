// The one place that looks at the kind of a control: every other part of the binding asks the
// peer, whose type says what the control is.
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

std::unique_ptr<WinPeer> MakePeer(Control& c) {
    switch (c.Kind()) {
        case ControlKind::Form: return MakeFormPeer(static_cast<Form&>(c));
        case ControlKind::Panel: return MakePanelPeer(static_cast<Panel&>(c));
        case ControlKind::GroupBox: return MakeGroupBoxPeer(static_cast<GroupBox&>(c));
        case ControlKind::ToolBar: return MakeToolBarPeer(static_cast<ToolBar&>(c));
        case ControlKind::HtmlView: return MakeHtmlViewPeer(static_cast<HtmlView&>(c));
        case ControlKind::Label: return MakeLabelPeer(static_cast<Label&>(c));
        case ControlKind::Edit:
        case ControlKind::StatusLine: return MakeEditPeer(static_cast<Edit&>(c));
        case ControlKind::SpinEdit: return MakeSpinEditPeer(static_cast<SpinEdit&>(c));
        case ControlKind::ComboBox: return MakeComboBoxPeer(static_cast<ComboBox&>(c));
        case ControlKind::CheckBox: return MakeCheckBoxPeer(static_cast<CheckBox&>(c));
        case ControlKind::RadioButton: return MakeRadioButtonPeer(static_cast<RadioButton&>(c));
        case ControlKind::ScrollBar: return MakeScrollBarPeer(static_cast<ScrollBar&>(c));
        case ControlKind::Button: return MakeButtonPeer(static_cast<Button&>(c));
        case ControlKind::GradientButton: return MakeGradientButtonPeer(static_cast<GradientButton&>(c));
    }
    return nullptr;
}

}  // namespace tk::win::detail
