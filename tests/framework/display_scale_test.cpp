#include "DisplayScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

TEST(DisplayScale, EveryDevicePixelBelongsToOnePointWhosePixelsRunWithoutGaps) {
  for (double scale : kScales) {
    SCOPED_TRACE(scale);
    long expectedPoint = 0;
    for (long d = 0; d < 4000; ++d) {
      const long p = fw::PointAt(d, scale);
      // Points advance one at a time, at the first pixel of each.
      if (p != expectedPoint) {
        ASSERT_EQ(p, expectedPoint + 1) << "device pixel " << d;
        expectedPoint = p;
        ASSERT_EQ(fw::DevicePixelAt(double(p), scale), d);
      }
      // A point's first pixel is the one nearest to where it starts.
      ASSERT_LE(std::abs(double(fw::DevicePixelAt(double(p), scale)) - double(p) * scale), 0.5);
    }
  }
}

TEST(DisplayScale, TheLastDevicePixelOfAScreenIsInItsLastPoint) {
  // Rounding the device position to the nearest point would put 799 at
  // scale 2 in point 400, beyond a screen of 400 points.
  struct Case {
    long pixels;
    double scale;
    long points;
  };
  const Case cases[] = {{800, 2, 400},    {1080, 3, 360},  {1280, 1.5, 854},  {1920, 1.25, 1536},
                        {1280, 1.75, 732}, {2560, 2.5, 1024}, {1281, 3, 427}, {7, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels) + " at " + std::to_string(c.scale));
    EXPECT_EQ(fw::PointAt(c.pixels - 1, c.scale), c.points - 1);
    EXPECT_LE(fw::DevicePixelAt(double(c.points - 1), c.scale), c.pixels - 1);
    EXPECT_GE(fw::DevicePixelAt(double(c.points), c.scale), c.pixels);
  }
}

TEST(DisplayScale, HalfPointsAndTies) {
  EXPECT_EQ(fw::DevicePixelAt(10.5, 2), 21);
  EXPECT_EQ(fw::DevicePixelAt(1, 1.5), 1);    // 1.5: the lower at a tie
  EXPECT_EQ(fw::DevicePixelAt(1.5, 1.5), 2);  // 2.25
  EXPECT_EQ(fw::DevicePixelAt(0.5, 3), 1);    // 1.5
  EXPECT_EQ(fw::DevicePixelAt(-1, 2), -2);
  EXPECT_EQ(fw::PointAt(-1, 2), -1);
}

// Every scale as the desktop gives it, and as the exact ratio it stands for:
// Xft.dpi / 96, QT_SCALE_FACTOR, or both.
struct Ratio {
  long num, den;
  double Scale() const { return double(num) / double(den); }
};
constexpr Ratio kRatios[] = {{1, 1}, {100, 96}, {11, 10}, {110, 96}, {5, 4}, {3, 2}, {7, 4}, {2, 1}, {9, 4}, {3, 1}};
constexpr long kOrigins[] = {0, 1280, 1367};
constexpr long kLine = 3000;  // device pixels along each line

long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long CeilDiv(long a, long b) { return -FloorDiv(-a, b); }
// The point that owns device pixel d (from the monitor's corner): its centre
// d + 1/2 lies in it, a centre on an edge in the point that starts there.
long ExactPoint(long d, Ratio r) { return FloorDiv((2 * d + 1) * r.den, 2 * r.num); }
// The first device pixel whose centre lies at or after point p's start.
long ExactFirstPixel(long p, Ratio r) { return CeilDiv(2 * p * r.num - r.den, 2 * r.den); }

// Over every device pixel of long lines, at every scale and on monitors
// whose corners lie at 0, 1280 and an odd place: each pixel's point, each
// point's first pixel, and what a capture for the view holds, against exact
// whole-number arithmetic. The view's device pixel v shows the monitor's
// pixel pointer + floor((v - sample) / 2), and the capture holds every such
// pixel of the monitor, the pointer's where the view's sample is.
TEST(DisplayScale, PixelsPointsAndCapturesOnEveryMonitorAgreeWithExactRatios) {
  for (const Ratio r : kRatios)
    for (const long origin : kOrigins) {
      SCOPED_TRACE(std::to_string(r.num) + "/" + std::to_string(r.den) + " from " + std::to_string(origin));
      const fw::Monitor m{origin, 0, kLine, 400, origin, 0, r.Scale()};
      const long sample = ExactFirstPixel(100, r), size = ExactFirstPixel(202, r);
      ASSERT_EQ(fw::DevicePixelAt(100, r.Scale()), sample);
      ASSERT_EQ(fw::DevicePixelAt(202, r.Scale()), size);
      for (long d = origin; d < origin + kLine; ++d) {
        const long point = origin + ExactPoint(d - origin, r);
        ASSERT_EQ(fw::PointOfX(m, d), point) << "device pixel " << d;
        ASSERT_EQ(fw::DeviceOfX(m, d), origin + ExactFirstPixel(d - origin, r)) << "point " << d;
        const fw::CaptureSpan span = fw::SpanAroundPointer(d, origin, kLine, sample, size);
        const long firstShown = d + FloorDiv(0 - sample, 2), lastShown = d + FloorDiv(size - 1 - sample, 2);
        ASSERT_EQ(span.first, std::max(firstShown, origin)) << "device pixel " << d;
        ASSERT_EQ(span.first + span.count - 1, std::min(lastShown, origin + kLine - 1)) << "device pixel " << d;
        ASSERT_EQ(span.first + span.pointer, d) << "device pixel " << d;
      }
    }
}

// Qt tells a monitor's size in points, rounded to the nearest; the largest
// device size that rounds to it holds every pixel, and monitors side by side
// are tiled back to where the next one starts.
TEST(DisplayScale, MonitorsToldInPointsHoldEveryDevicePixelOnce) {
  for (const Ratio r : kRatios)
    for (long pixels = 1; pixels < 3000; ++pixels) {
      const long points = long(std::floor(double(pixels) / r.Scale() + 0.5));
      const long length = fw::DeviceLength(points, r.Scale());
      ASSERT_GE(length, pixels) << r.num << "/" << r.den << " " << pixels;
      ASSERT_EQ(long(std::floor(double(length) / r.Scale() + 0.5)), points) << r.num << "/" << r.den << " " << pixels;
    }
  // Xvfb 2560 x 800 as two monitors of 1280: each at its own scale.
  struct Layout {
    double left, right;
  };
  for (const Layout l : {Layout{1, 2}, Layout{2, 1}, Layout{1.5, 1.5}, Layout{1.1, 1.1}, Layout{3, 1.25}}) {
    SCOPED_TRACE(std::to_string(l.left) + "|" + std::to_string(l.right));
    auto told = [](long origin, double scale) {
      const long w = long(std::floor(1280 / scale + 0.5)), h = long(std::floor(800 / scale + 0.5));
      return fw::Monitor{origin, 0, fw::DeviceLength(w, scale), fw::DeviceLength(h, scale), origin, 0, scale};
    };
    std::vector<fw::Monitor> monitors = {told(0, l.left), told(1280, l.right)};
    fw::Tile(monitors, 2560, 800);
    EXPECT_EQ(monitors[0], (fw::Monitor{0, 0, 1280, 800, 0, 0, l.left}));
    EXPECT_EQ(monitors[1], (fw::Monitor{1280, 0, 1280, 800, 1280, 0, l.right}));
    for (long x : {0L, 1279L, 1280L, 2559L}) {
      const fw::Monitor* on = fw::MonitorAtDevice(monitors, x, 799);
      ASSERT_NE(on, nullptr);
      EXPECT_EQ(on->deviceLeft, x < 1280 ? 0 : 1280) << x;
    }
    EXPECT_EQ(fw::MonitorAtDevice(monitors, 2560, 0), nullptr);
    EXPECT_EQ(fw::MonitorAtDevice(monitors, 0, 800), nullptr);
    // The right monitor's first point is its corner, in points as in pixels.
    EXPECT_EQ(fw::PointOfX(monitors[1], 1280), 1280);
    EXPECT_EQ(fw::MonitorAtPoint(monitors, 1280, 0), &monitors[1]);
    EXPECT_EQ(fw::MonitorAtPoint(monitors, fw::PointOfX(monitors[0], 1279), 0), &monitors[0]);
  }
}

// Near a monitor's edges the capture holds only the monitor's pixels; a
// pointer outside it (a desktop that tells no monitors) may leave none.
TEST(DisplayScale, ACaptureStopsAtTheMonitorsEdges) {
  EXPECT_EQ(fw::SpanAroundPointer(1280, 1280, 1280, 100, 202), (fw::CaptureSpan{1280, 51, 0}));
  EXPECT_EQ(fw::SpanAroundPointer(2559, 1280, 1280, 100, 202), (fw::CaptureSpan{2509, 51, 50}));
  EXPECT_EQ(fw::SpanAroundPointer(-5, 0, 1440, 100, 202), (fw::CaptureSpan{0, 46, -5}));
  EXPECT_EQ(fw::SpanAroundPointer(-51, 0, 1440, 100, 202).count, 0);
  EXPECT_EQ(fw::SpanAroundPointer(1490, 0, 1440, 100, 202).count, 0);
}

}  // namespace
