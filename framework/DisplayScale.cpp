#include "DisplayScale.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
// A scale is a ratio of small whole numbers (dpi / 96, a factor such as
// 1.1) that a double holds only nearly: a pixel's centre that lies on a
// point's edge must count as lying on it, not a rounding error either side.
// Edges that are not ties lie at least 1 / (2 x 96 x 16) away.
constexpr double kTie = 1e-6;
}  // namespace

long DevicePixelAt(double points, double scale) { return long(std::ceil(points * scale - 0.5 - kTie)); }

long PointAt(long d, double scale) { return long(std::floor((double(d) + 0.5) / scale + kTie)); }

long PointOfX(const Monitor& m, long x) { return m.pointLeft + PointAt(x - m.deviceLeft, m.scale); }
long PointOfY(const Monitor& m, long y) { return m.pointTop + PointAt(y - m.deviceTop, m.scale); }
long DeviceOfX(const Monitor& m, long x) { return m.deviceLeft + DevicePixelAt(double(x - m.pointLeft), m.scale); }
long DeviceOfY(const Monitor& m, long y) { return m.deviceTop + DevicePixelAt(double(y - m.pointTop), m.scale); }

namespace {

bool Within(long at, long start, long length) { return at >= start && at - start < length; }

template <typename Holds>
const Monitor* Latest(const std::vector<Monitor>& monitors, Holds holds) {
  const Monitor* found = nullptr;
  for (const Monitor& m : monitors)
    if (holds(m) && (!found || m.deviceLeft > found->deviceLeft || m.deviceTop > found->deviceTop)) found = &m;
  return found;
}

}  // namespace

const Monitor* MonitorAtDevice(const std::vector<Monitor>& monitors, long x, long y) {
  return Latest(monitors, [x, y](const Monitor& m) {
    return Within(x, m.deviceLeft, m.deviceWidth) && Within(y, m.deviceTop, m.deviceHeight);
  });
}

const Monitor* MonitorAtPoint(const std::vector<Monitor>& monitors, long x, long y) {
  return Latest(monitors, [x, y](const Monitor& m) {
    return Within(DeviceOfX(m, x), m.deviceLeft, m.deviceWidth) && Within(DeviceOfY(m, y), m.deviceTop, m.deviceHeight) &&
           x >= m.pointLeft && y >= m.pointTop;
  });
}

// Rounded to the nearest (halves up), length / scale gives points: the
// largest length that does is below (points + 0.5) x scale.
long DeviceLength(long points, double scale) { return long(std::ceil((double(points) + 0.5) * scale)) - 1; }

void Tile(std::vector<Monitor>& monitors, long deviceWidth, long deviceHeight) {
  auto overlaps = [](long a, long aLength, long b, long bLength) { return a < b + bLength && b < a + aLength; };
  for (Monitor& m : monitors) {
    long right = std::min(m.deviceLeft + m.deviceWidth, deviceWidth);
    long bottom = std::min(m.deviceTop + m.deviceHeight, deviceHeight);
    for (const Monitor& n : monitors) {
      if (&n == &m) continue;
      if (n.deviceLeft > m.deviceLeft && n.deviceLeft < right && overlaps(m.deviceTop, m.deviceHeight, n.deviceTop, n.deviceHeight))
        right = n.deviceLeft;
      if (n.deviceTop > m.deviceTop && n.deviceTop < bottom && overlaps(m.deviceLeft, m.deviceWidth, n.deviceLeft, n.deviceWidth))
        bottom = n.deviceTop;
    }
    m.deviceWidth = std::max(0L, right - m.deviceLeft);
    m.deviceHeight = std::max(0L, bottom - m.deviceTop);
  }
}

CaptureSpan SpanAroundPointer(long pointer, long start, long length, long sample, long viewSize) {
  // Pixels before the pointer's that reach into the view, and from the
  // pointer's on, each two view pixels wide.
  const long before = (sample + 1) / 2, from = (viewSize - sample + 1) / 2;
  const long first = std::max(pointer - before, start);
  const long end = std::min(pointer + from, start + length);
  if (end <= first) return {first, 0, pointer - first};
  return {first, end - first, pointer - first};
}

}  // namespace fw
