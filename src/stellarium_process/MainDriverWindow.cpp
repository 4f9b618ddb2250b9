#include "app/Main.h"

void TformMain::mnuMinimizeMountDriverWindowonConnectClick() {}

void TformMain::mnuSetupMinimizeMountDriverWindowClick() {}
