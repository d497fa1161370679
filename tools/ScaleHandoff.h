#pragma once
// What the program tells screencapture through the environment, beside the
// command line: the program alone works out which device pixels a capture
// holds, and the tool grabs them as told.

namespace capture {
// The device pixels the rectangle form grabs: "x,y,w,h" in device pixels of
// the X screen, from the top-left corner of its root window. The command
// line's rectangle, in points, then only names the file.
inline constexpr const char* kCaptureVariable = "TINTBEACON_CAPTURE";
// For a person running the tool by hand, without the above: the display
// scale the rectangle's points are counted at ("1.5"), in place of a guess
// from Xft.dpi and QT_SCALE_FACTOR.
inline constexpr const char* kScaleVariable = "TINTBEACON_SCALE_FACTOR";
}  // namespace capture
