#pragma once
// Which device pixels of the screen a capture shows: the arguments read, the
// display scale worked out and every picture pixel mapped to the device
// pixel it copies. No display is needed here.
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace capture {

// A rectangle, in points on the command line, in device pixels when the
// program hands one over.
struct Rect {
  long x, y, width, height;
};

// "x,y,w,h": four decimal integers, width and height at least 1.
std::optional<Rect> ParseRect(std::string_view text);

// The display scales a capture serves: 1 to 16 device pixels per point.
bool ScaleServed(double scale);

// Device pixels per point written as a decimal ("1.5"); nullopt unless it is
// a scale served.
std::optional<double> ParseScale(std::string_view text);

// The scale a person running the tool by hand most likely has: Xft.dpi from
// the X resources (96 being 1) times QT_SCALE_FACTOR, each 1 when absent or
// unreadable. It may lie outside the scales served.
double GuessScale(std::string_view resources, const char* qtScaleFactor);

// The device column (row) of every picture column (row): `count` points
// from `first`, `perPoint` pixels each. Every pixel is one the point owns:
// the first whose centre lies at or after where its part of the point
// starts (fw::DevicePixelAt), else the point's last. A point's first picture
// pixel is thus its first device pixel.
std::vector<long> Axis(long first, long count, int perPoint, double scale);

// `count` device pixels in order from `first`: the whole screen's, or the
// rectangle the program handed over.
std::vector<long> Consecutive(long first, long count);

// Picture pixels per point of a rectangle read by hand: every device pixel
// of the point on a high-resolution display, one otherwise.
inline int RectanglePixelsPerPoint(double scale) { return scale > 1 ? int(std::ceil(scale)) : 1; }

}  // namespace capture
