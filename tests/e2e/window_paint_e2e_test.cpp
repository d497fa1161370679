// The running program under openbox (and with no window manager) at
// fractional display scales: every device pixel of its window's client area,
// up to the last row and column, is painted by the program, none left showing
// the screen behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Program.h"
#include "Xvfb.h"

namespace {

struct Scale {
  const char* name;
  int xftDpi;           // 0: no X resource
  e2e::EnvChanges env;  // Qt's scale variables
  double scale;         // device pixels per point
  e2e::WindowManager wm = e2e::WindowManager::Openbox;
};

void PrintTo(const Scale& s, std::ostream* out) { *out << s.name; }

// The client area of window id in device pixels, from the server.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};
bool ClientArea(const e2e::XvfbServer& x, const std::string& id, Area& area) {
  const e2e::RunResult r = x.Run("xwininfo -id " + id);
  if (r.status != 0) return false;
  auto field = [&](const std::string& name, int& value) {
    const size_t at = r.out.find(name + ":");
    return at != std::string::npos && std::sscanf(r.out.c_str() + at + name.size() + 1, "%d", &value) == 1;
  };
  return field("Absolute upper-left X", area.x) && field("Absolute upper-left Y", area.y) &&
         field("Width", area.width) && field("Height", area.height);
}

class WindowPaint : public ::testing::TestWithParam<Scale> {};

// The screen shows a pattern whose every pixel names its place; the pointer
// rests far from the window, so the view never shows the screen pixel it
// lies on. Every device pixel of the client area's four edges, swept whole,
// must then differ from the screen behind it.
TEST_P(WindowPaint, EveryDevicePixelOfTheClientAreaIsPainted) {
  const Scale& s = GetParam();
  constexpr int kW = 1920, kH = 1200;
  e2e::XvfbServer x(kW, kH, {}, s.wm);
  e2e::Program program(x);
  const int wide = int(std::lround(kW / s.scale)), high = int(std::lround(kH / s.scale));
  program.WritePrefs(
      {"en", "Black", "0", std::to_string(high), std::to_string(wide), "10", std::to_string(wide - 240), "RGB", "0"});
  if (s.xftDpi) x.MergeResources("Xft.dpi: " + std::to_string(s.xftDpi));
  x.SetRootPattern();
  ASSERT_EQ(x.Run("xdotool mousemove 5 " + std::to_string(kH - 5)).status, 0);
  e2e::EnvChanges env = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"};
  env.insert(env.end(), s.env.begin(), s.env.end());
  program.Start(env);
  const std::string id = program.WaitForWindow();
  ASSERT_NE(id, "") << program.Log();

  Area area;
  std::string unpainted;
  const bool painted = e2e::WaitFor(
      [&] {
        unpainted.clear();
        auto shot = x.Screenshot();
        if (!shot || !ClientArea(x, id, area) || area.width <= 0 || area.height <= 0) return false;
        if (area.x < 0 || area.y < 0 || area.x + area.width > kW || area.y + area.height > kH) return false;
        auto sweep = [&](const char* edge, int x0, int y0, int dx, int dy, int count) {
          int bare = 0, first = -1;
          for (int k = 0; k < count; ++k) {
            const int px = x0 + k * dx, py = y0 + k * dy;
            if (shot->PixelAt(px, py) != e2e::PatternColor(px, py)) continue;
            if (bare++ == 0) first = k;
          }
          if (bare)
            unpainted +=
                std::string(edge) + ": " + std::to_string(bare) + " pixels from " + std::to_string(first) + "; ";
        };
        const int right = area.x + area.width - 1, bottom = area.y + area.height - 1;
        sweep("top row", area.x, area.y, 1, 0, area.width);
        sweep("bottom row", area.x, bottom, 1, 0, area.width);
        sweep("left column", area.x, area.y, 0, 1, area.height);
        sweep("right column", right, area.y, 0, 1, area.height);
        return unpainted.empty();
      },
      20000);
  EXPECT_TRUE(painted) << "client area " << area.width << " x " << area.height << " at " << area.x << "," << area.y
                       << " shows the screen behind it on its " << unpainted;
  EXPECT_EQ(program.Quit(), 0) << program.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Scales, WindowPaint,
    ::testing::Values(Scale{"XftDpi144", 144, {}, 1.5},
                      Scale{"XftDpi144QtScaleFactor1_5", 144, {"QT_SCALE_FACTOR=1.5"}, 2.25},
                      Scale{"XftDpi144QtScaleFactor1_5NoWindowManager", 144, {"QT_SCALE_FACTOR=1.5"}, 2.25,
                            e2e::WindowManager::Absent},
                      Scale{"XftDpi120QtScaleFactor1_1", 120, {"QT_SCALE_FACTOR=1.1"}, 1.375},
                      Scale{"QtScaleFactor1_1", 0, {"QT_SCALE_FACTOR=1.1"}, 1.1},
                      Scale{"XftDpi110", 110, {}, 110.0 / 96}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
