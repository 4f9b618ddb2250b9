// Placeholder until the settings file's writer lands.
#include "app/Main.h"

void TformMain::WriteCorvaneSettingsToINI() {}
void TformMain::WriteCorvaneOptionsToINI() {}
