#pragma once
// Points and device pixels on a display of `scale` device pixels per point
// (scale at least 1, fractional ones included). Device pixel d spans the
// positions d to d + 1, point p the positions p x scale to (p + 1) x scale,
// and a point owns the pixels whose centres lie in it: every device pixel
// belongs to exactly one point, a screen's last pixel to its last point.
// The one place where points and device pixels are turned into each other:
// the program and screencapture both go by it.
#include <vector>

namespace fw {

// The first device pixel whose centre lies at or after the position
// `points` (whole or not) x scale. For a whole point, its first pixel.
long DevicePixelAt(double points, double scale);

// The point that owns device pixel d.
long PointAt(long d, double scale);

// One monitor of the desktop: its top-left corner in global device pixels
// and in global points, its size in device pixels, and the exact scale the
// desktop draws it with. A point of the desktop is counted from its
// monitor's corner, never from 0.
struct Monitor {
  long deviceLeft = 0, deviceTop = 0, deviceWidth = 0, deviceHeight = 0;
  long pointLeft = 0, pointTop = 0;
  double scale = 1;
  bool operator==(const Monitor&) const = default;
};

// The global point of global device pixel (x or y) on m.
long PointOfX(const Monitor& m, long x);
long PointOfY(const Monitor& m, long y);
// The first global device pixel of global point (x or y) on m.
long DeviceOfX(const Monitor& m, long x);
long DeviceOfY(const Monitor& m, long y);

// The monitor that holds device pixel (x, y): where monitors overlap (a
// size known only to the nearest point), the one that starts last; nullptr
// when none does.
const Monitor* MonitorAtDevice(const std::vector<Monitor>& monitors, long x, long y);
// The monitor that holds point (x, y), by the same rule.
const Monitor* MonitorAtPoint(const std::vector<Monitor>& monitors, long x, long y);

// The device size of a monitor that the desktop tells only in points,
// `points` long at `scale` (the point size rounded to the nearest): the
// largest it can be. Monitors side by side then overlap by a pixel or so;
// Tile takes that back.
long DeviceLength(long points, double scale);
// Ends each monitor where another starts beside it, and at the desktop's
// own edge (deviceWidth x deviceHeight from 0, 0).
void Tile(std::vector<Monitor>& monitors, long deviceWidth, long deviceHeight);

// Which device pixels of one axis a capture holds, and where the pointer's
// lies in it: pixels first to first + count - 1, the pointer's at index
// pointer. count 0: none.
struct CaptureSpan {
  long first = 0, count = 0, pointer = 0;
  bool operator==(const CaptureSpan&) const = default;
};

// The span around device pixel `pointer` that a view shows with the
// pointer's pixel on its device pixel `sample`, of `viewSize` device
// pixels, every captured pixel 2 x 2 view pixels; only the pixels of the
// monitor's span (start, length), so that the view shows its background
// beyond the monitor's edge.
CaptureSpan SpanAroundPointer(long pointer, long start, long length, long sample, long viewSize);

}  // namespace fw
