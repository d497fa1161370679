/*
 * Works out where a window's content origin should go, either centred in an area or moved onto the
 * screen that shows most of its framed rectangle. Both functions work on the outer rectangle
 * (content plus frame margins) in 64-bit arithmetic, then add the left and top margins back.
 */
#include "Centring.h"

#include <algorithm>

namespace fw {

namespace {

int32_t CentredStart(int32_t areaStart, int32_t areaLength, int32_t before, int32_t length, int32_t after) {
  const int64_t frameLength = int64_t(before) + length + after;
  // Example: area 0..100, margins 2 and 2, length 50 gives a frame of 54, so (100 - 54) / 2 + 2 =
  // 25.
  return int32_t(areaStart + (int64_t(areaLength) - frameLength) / 2 + before);
}

int64_t Overlap(int64_t start, int64_t length, int64_t otherStart, int64_t otherLength) {
  return std::max<int64_t>(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

// Larger than the screen: its start stays on it.
int64_t Fit(int64_t at, int64_t size, int64_t start, int64_t length) {
  // The max comes last so that a window larger than the screen keeps its start on it. Example: at
  // 900, size 300 on 0..1000 gives 700.
  return std::max(start, std::min(at, start + length - size));
}

}  // namespace

Point PlaceOnScreen(const std::vector<ScreenRect>& screens, Point at, int32_t width, int32_t height,
                    const FrameMargins& frame) {
  if (screens.empty()) return at;
  const int64_t left = int64_t(at.x) - frame.left, top = int64_t(at.y) - frame.top;
  const int64_t outerWidth = int64_t(frame.left) + width + frame.right;
  const int64_t outerHeight = int64_t(frame.top) + height + frame.bottom;
  const ScreenRect* best = &screens.front();
  int64_t bestArea = 0;
  for (const ScreenRect& s : screens) {
    const int64_t area = Overlap(left, outerWidth, s.Left, s.Width) * Overlap(top, outerHeight, s.Top, s.Height);
    // A screen that holds the whole framed window leaves it where it is.
    if (area == outerWidth * outerHeight) return at;
    // The strict comparison keeps the first screen on ties, and when no screen overlaps the window
    // at all.
    if (area > bestArea) best = &s, bestArea = area;
  }
  return {int32_t(Fit(left, outerWidth, best->Left, best->Width) + frame.left),
          int32_t(Fit(top, outerHeight, best->Top, best->Height) + frame.top)};
}

Point CentredOrigin(const ScreenRect& area, int32_t width, int32_t height, const FrameMargins& frame) {
  return {CentredStart(area.Left, area.Width, frame.left, width, frame.right),
          CentredStart(area.Top, area.Height, frame.top, height, frame.bottom)};
}

}  // namespace fw
