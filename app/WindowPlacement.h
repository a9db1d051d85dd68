#pragma once
// Fitting a window placement saved in the settings file to the screens there are now:
// a screen may have gone, shrunk or moved since, and a hand-edited or damaged file may
// hold any number.

#include <QRect>
#include <vector>

// Of a window this many pixels (or its whole width and height, when smaller) stay on a
// screen, so that its title bar can be reached with the mouse.
inline constexpr int PlacementReach = 64;

// The placement (left, top, width, height) fitted to the available areas of the screens:
// the screen that shows most of it takes it; the size is cut to that screen's size, and
// the window is moved, if need be, so that its top edge lies on the screen and at least
// PlacementReach pixels of it show. False, and fitted untouched, when the placement has
// no size or lies off every screen: the caller keeps its own placement.
bool FitPlacement(long long left, long long top, long long width, long long height,
                  const std::vector<QRect>& screens, QRect& fitted);
