#pragma once
// Where the reduced window is put on the screen.
#include "toolkit/Types.h"

// Where the reduced window goes on a screen of the given size (the checked position item, or
// (0, 0) when none is checked).
enum class TReducedPlace { UpperLeft, LowerLeft, UpperRight, LowerRight, AsSetByUser, None };
TPoint ReducedWindowPlace(TReducedPlace place, int screenWidth, int screenHeight, int formLeft, int formTop);
// The top-left corner nearest to the window's own that puts the whole window inside the area; a
// window larger than the area gets the area's top or left edge, so that its title bar stays
// within reach.
TPoint KeepInside(const TRect& window, const TRect& area);
