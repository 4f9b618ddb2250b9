#pragma once
// Where the reduced window is put on the screen.
#include "toolkit/Types.h"

// Where the reduced window goes on a screen of the given size (the checked position item, or
// (0, 0) when none is checked).
enum class TReducedPlace { UpperLeft, LowerLeft, UpperRight, LowerRight, AsSetByUser, None };
TPoint ReducedWindowPlace(TReducedPlace place, int screenWidth, int screenHeight, int formLeft, int formTop);
