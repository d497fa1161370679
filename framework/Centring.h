#pragma once
#include <cstdint>
#include <vector>

#include "Backend.h"
#include "System.h"

namespace fw {

// Where a window's own area of width x height points starts so that its
// frame lies in the middle of area (rounded towards the top left).
Point CentredOrigin(const ScreenRect& area, int32_t width, int32_t height, const FrameMargins& frame = {});

// Where a window's own area at `at`, of width x height points, goes so that
// all of it with its frame lies on a screen: where it is when it does
// already; else on the screen that shows most of it (the first, the main
// screen, when none does), moved as little as it takes. A window larger
// than that screen keeps its frame's top-left corner, the title bar, on it.
// No screens: where it is.
Point PlaceOnScreen(const std::vector<ScreenRect>& screens, Point at, int32_t width, int32_t height,
                    const FrameMargins& frame);

}  // namespace fw
