// The running program under Xvfb and openbox with the real tools: every
// device pixel of the screen names its own coordinates, the pointer is moved
// with xdotool, and the window's view and swatch in a screenshot are compared
// with the screen pixels the drawing rules place there, at display scales
// from 1 to 3 set the ways a desktop sets them, in both capture forms.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "../picker/ViewModel.h"
#include "Program.h"
#include "Xvfb.h"

namespace {


struct Display {
  const char* name;
  double scale;          // device pixels per point, as the program should see it
  int xftDpi;            // 0: no X resource
  e2e::EnvChanges env;   // Qt's scale variables
  bool rectangleForm;    // sw_vers says 10.9 or later
  // The screen in device pixels: a whole number of points at the scale.
  int screenW = 1920, screenH = 1200;
  // Above 0: two monitors side by side, LEFT at `scale` and RIGHT at this,
  // each half the screen; the window on RIGHT.
  double rightScale = 0;
  double WindowScale() const { return rightScale > 0 ? rightScale : scale; }
  // The device columns of the monitor that holds column x.
  std::pair<int, int> MonitorColumns(int x) const {
    if (rightScale <= 0) return {0, screenW};
    return x < screenW / 2 ? std::pair{0, screenW / 2} : std::pair{screenW / 2, screenW};
  }
  double ScaleAt(int x) const { return rightScale > 0 && x >= screenW / 2 ? rightScale : scale; }
};

void PrintTo(const Display& d, std::ostream* out) { *out << d.name; }

// The point whose span holds the centre of device pixel d.
int PointOf(int d, double s) { return int(std::floor((d + 0.5) / s)); }

// The first device pixel of point p: the first whose centre lies in it.
int FirstPixel(int p, double s) {
  int d = int(std::floor(s * p)) - 1;
  while (PointOf(d, s) < p) ++d;
  return d;
}

// A device pixel from `from` on whose centre lies on a point's edge (at
// 1.1 every 11th, at Xft.dpi 100 every 25th); -1 when none is near.
int TieAfter(int from, double s) {
  for (int d = from; d < from + 400; ++d) {
    const double at = (d + 0.5) / s;
    if (std::abs(at - std::round(at)) < 1e-7) return d;
  }
  return -1;
}

fw::Color ScreenAt(int x, int y, const Display& d) {
  return x >= 0 && y >= 0 && x < d.screenW && y < d.screenH ? e2e::PatternColor(x, y) : fw::Color(0);
}

// Floor division: view pixels left of the sample belong to earlier pixels.
int Div2(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// The view the program should draw, in device pixels of the window's
// monitor: every device pixel of the pointer's monitor as 2 x 2 of them, the
// pointer's on the view's point (100, 100), a black crosshair one point
// wide, and grey beyond the monitor's edges on every side.
std::shared_ptr<fw::Picture> ExpectedView(int px, int py, const Display& d) {
  const view_model::Grid grid(d.WindowScale());
  const auto [fromX, toX] = d.MonitorColumns(px);
  auto view = std::make_shared<fw::Picture>(grid.size, grid.size);
  for (int j = 0; j < grid.size; ++j)
    for (int i = 0; i < grid.size; ++i) {
      const int x = px + Div2(i - grid.sample), y = py + Div2(j - grid.sample);
      fw::Color c = view_model::kBackground;
      if (view_model::OnCrosshair(grid, i, j))
        c = fw::Color(0x000000);
      else if (x >= fromX && x < toX && y >= 0 && y < d.screenH)
        c = ScreenAt(x, y, d);
      view->SetPixelAt(i, j, c);
    }
  return view;
}

// The device pixel at the middle of the content area's point (cx, cy), the
// content's top-left being at device position (ox, oy); a point of a
// fractional scale covers parts of several device pixels.
std::optional<fw::Color> ContentPixel(const fw::Picture& shot, double ox, double oy, int cx, int cy, double s) {
  const int x = int(std::floor(ox + (cx + 0.5) * s)), y = int(std::floor(oy + (cy + 0.5) * s));
  if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) return std::nullopt;
  return shot.PixelAt(x, y);
}

// The view lands on device pixels one for one, so a match shows every screen
// pixel as 2 x 2 device pixels on screen at every scale. Its middle (points
// 20 to 179, inside the viewer canvas whatever its edges round to) shows in
// the screenshot with its top-left at (x0, y0).
struct ViewWindow {
  int from, to;
};
ViewWindow Middle(double s) { return {view_model::Grid::At(20, s), view_model::Grid::At(180, s)}; }

bool ViewMatchesAt(const fw::Picture& shot, const fw::Picture& view, int x0, int y0, double s) {
  const ViewWindow m = Middle(s);
  if (x0 + m.from < 0 || y0 + m.from < 0 || x0 + m.to > shot.Width() || y0 + m.to > shot.Height()) return false;
  for (int j = m.from; j < m.to; ++j)
    for (int i = m.from; i < m.to; ++i)
      if (shot.PixelAt(x0 + i, y0 + j) != view.PixelAt(i, j)) return false;
  return true;
}

class CaptureEndToEnd : public ::testing::TestWithParam<Display> {
 protected:
  // Starts the program with its window at the top right, away from every
  // capture, and finds where its client area is; false when no window showed.
  bool Start() {
    const Display& d = GetParam();
    // English, black crosshair, no caption, the screen's height and width
    // and the window's top and left in points, RGB, no speech.
    const int wide = int(std::lround(d.screenW / d.scale)), high = int(std::lround(d.screenH / d.scale));
    program_.WritePrefs({"en", "Black", "0", std::to_string(high), std::to_string(wide), "10",
                         std::to_string(wide - 240), "RGB", "0"});
    if (!d.rectangleForm) {
      // A system older than 10.9: the whole-screen form.
      const std::string tools = program_.CopyBinFolder();
      std::ofstream(tools + "/sw_vers", std::ios::trunc) << "#!/bin/sh\necho 10.8.5\n";
    }
    if (d.xftDpi) x_.MergeResources("Xft.dpi: " + std::to_string(d.xftDpi));
    if (d.rightScale > 0) {
      const std::string half = std::to_string(d.screenW / 2), high = std::to_string(d.screenH);
      x_.Run("xrandr --setmonitor LEFT " + half + "/338x" + high + "/211+0+0 screen && xrandr --setmonitor RIGHT " +
             half + "/338x" + high + "/211+" + half + "+0 none");
    }
    x_.SetRootPattern();
    e2e::EnvChanges env = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"};
    env.insert(env.end(), d.env.begin(), d.env.end());
    program_.Start(env);
    id_ = program_.WaitForWindow();
    if (!id_.empty() && d.rightScale > 0) {
      // At RIGHT's top right, away from every probe.
      const int wide = int(std::ceil(260 * d.rightScale));
      x_.Run("xdotool windowmove " + id_ + " " + std::to_string(d.screenW - wide) + " 10");
    }
    return !id_.empty();
  }

  // Where the view's top-left lies on screen (device pixels): below the
  // client area's top-left by about the height of the menu bar.
  std::optional<std::pair<int, int>> FindView(const fw::Picture& shot, const fw::Picture& view,
                                              e2e::XvfbServer::Origin client) {
    const double s = GetParam().WindowScale();
    const int cx = int(std::floor(client.x)), cy = int(std::floor(client.y));
    for (int dy = -int(std::ceil(2 * s)); dy <= int(60 * s); ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (ViewMatchesAt(shot, view, cx + dx, cy + dy, s)) return std::pair{cx + dx, cy + dy};
    return std::nullopt;
  }

  // Moves the pointer to device pixel (px, py) and waits until the window
  // shows the view for it, wherever the window is by then. A whole-screen
  // capture may take over a second on a busy machine.
  std::pair<std::shared_ptr<fw::Picture>, std::optional<std::pair<int, int>>> PointAt(int px, int py,
                                                                                       const fw::Picture& view) {
    std::shared_ptr<fw::Picture> shot;
    std::optional<std::pair<int, int>> at;
    // A whole-screen capture on a loaded machine may outlast the tool's time
    // limit; the program then waits for the pointer to move, so the pointer
    // comes again (by way of the next pixel) until the view shows or the
    // deadline passes.
    for (int attempt = 0; attempt < 4 && !at; ++attempt) {
      if (attempt > 0) x_.Run("xdotool mousemove " + std::to_string(px == 0 ? 1 : px - 1) + " " + std::to_string(py));
      EXPECT_EQ(x_.Run("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py)).status, 0);
      e2e::WaitFor(
          [&] {
            const auto client = x_.ClientOrigin(std::stoul(id_));
            shot = x_.Screenshot();
            at = shot ? FindView(*shot, view, client) : std::nullopt;
            return at.has_value();
          },
          10000);
    }
    return {shot, at};
  }

  e2e::XvfbServer x_{GetParam().screenW, GetParam().screenH};
  e2e::Program program_{x_};
  std::string id_;
};

TEST_P(CaptureEndToEnd, ViewAndSwatchShowTheDevicePixelsUnderThePointer) {
  ASSERT_TRUE(Start()) << program_.Log();
  const Display& d = GetParam();
  const double s = d.scale, ws = d.WindowScale();
  auto first = [s](int point) { return FirstPixel(point, s); };
  const int lastY = d.screenH - 1;
  std::vector<std::pair<int, int>> pointers;
  if (d.rightScale > 0) {
    // Both monitors, their shared edge from either side, and their far
    // edges, below the window at RIGHT's top right.
    const int edge = d.screenW / 2;
    pointers = {{edge / 2, d.screenH / 2}, {0, 0},          {0, lastY},        {edge - 1, 400},
                {edge - 1, lastY},         {edge, 400},     {edge + 1, 401},   {edge, lastY},
                {edge + 300, 700},         {d.screenW - 1, lastY}};
  } else {
    const int wide = int(std::lround(d.screenW / s)), high = int(std::lround(d.screenH / s));
    const int lastX = d.screenW - 1;
    // Device pixels, odd and even, first of their point and not, at the
    // screen's edges and 49 and 50 points from them.
    pointers = {
        {first(wide / 2 - 150), first(high / 2)},              // the middle
        {first(wide / 2 - 150) + 1, first(high / 2) + 1},      // inside a point, not its first pixel
        {first(wide / 2 - 149) - 1, first(high / 2 + 1) - 1},  // a point's last pixel
        {0, 0},
        {1, 1},
        {0, first(high / 3) + 1},
        {first(wide / 3) + 1, 0},
        {first(20) + 1, first(30)},
        {first(49), first(49) + 1},
        {first(50) - 1, first(50)},
        {0, lastY},                     // the last device row
        {lastX, first(high - 60) + 1},  // the last device column, below the window
        {lastX, lastY},                 // the last device pixel
    };
  }
  // Pixels whose centres lie on a point's edge, in both directions.
  const int tieX = TieAfter(d.screenW / 4, d.ScaleAt(d.screenW / 4)), tieY = TieAfter(d.screenH / 2, s);
  if (tieX >= 0 && tieY >= 0) {
    pointers.push_back({tieX, tieY});
    pointers.push_back({tieX + 1, TieAfter(tieY + 1, s)});
  }
  for (auto [px, py] : pointers) {
    SCOPED_TRACE("pointer at device pixel " + std::to_string(px) + ", " + std::to_string(py) + ", point " +
                 std::to_string(PointOf(px, s)) + ", " + std::to_string(PointOf(py, s)));
    const auto view = ExpectedView(px, py, d);
    auto [shot, at] = PointAt(px, py, *view);
    ASSERT_TRUE(shot) << "no screenshot";
    ASSERT_TRUE(at) << "the window never showed the view for this pointer\n" << program_.Log();
    // The sample, inside the crosshair's gap, is the pixel under the pointer.
    const view_model::Grid grid(ws);
    const fw::Color sample = view->PixelAt(grid.sample, grid.sample);
    EXPECT_EQ(sample, ScreenAt(px, py, d));
    // The swatch (3, 204, 43 x 43, a one-point border) shows the sample; the
    // value label covers its right edge. The content area starts one point
    // below the view's top.
    int wrong = 0;
    for (int sy = 206; sy <= 244; ++sy)
      for (int sx = 5; sx <= 38; ++sx)
        if (ContentPixel(*shot, at->first, at->second + ws, sx, sy, ws) != sample) ++wrong;
    EXPECT_EQ(wrong, 0) << "swatch pixels that are not " << std::hex << sample.RGB();
  }
  EXPECT_TRUE(program_.Proc().Running()) << program_.Log();
  EXPECT_EQ(program_.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, CaptureEndToEnd,
    ::testing::Values(Display{"Scale1", 1, 0, {}, true},
                      // Scales a float does not hold, on screens of whole points.
                      Display{"XftDpi100", 100.0 / 96, 100, {}, true, 2200, 1100},
                      Display{"XftDpi110", 110.0 / 96, 110, {}, true, 2200, 1100},
                      Display{"XftDpi120", 1.25, 120, {}, true},
                      Display{"XftDpi144", 1.5, 144, {}, true},
                      Display{"XftDpi192", 2, 192, {}, true},
                      Display{"XftDpi288", 3, 288, {}, true},
                      Display{"QtScaleFactor1_5", 1.5, 0, {"QT_SCALE_FACTOR=1.5"}, true},
                      Display{"QtScreenScaleFactors2", 2, 0, {"QT_SCREEN_SCALE_FACTORS=2"}, true},
                      // Qt told not to scale draws one device pixel per point.
                      Display{"XftDpi192HighDpiOff", 1, 192, {"QT_ENABLE_HIGHDPI_SCALING=0"}, true},
                      Display{"QtScaleFactor1_1", 1.1, 0, {"QT_SCALE_FACTOR=1.1"}, true, 2200, 1100},
                      // Two monitors side by side at 150 %, and at 100 % beside 200 %.
                      Display{"TwoMonitorsXftDpi144", 1.5, 144, {}, true, 2560, 800, 1.5},
                      Display{"TwoMonitors1And2", 1, 0, {"QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2"}, true, 2560, 800, 2},
                      Display{"TwoMonitors2And1", 2, 0, {"QT_SCREEN_SCALE_FACTORS=LEFT=2;RIGHT=1"}, true, 2560, 800, 1},
                      Display{"WholeScreenScale1", 1, 0, {}, false},
                      Display{"WholeScreenXftDpi144", 1.5, 144, {}, false},
                      Display{"WholeScreenXftDpi110", 110.0 / 96, 110, {}, false, 2200, 1100},
                      Display{"WholeScreenQtScreenScaleFactors3", 3, 0, {"QT_SCREEN_SCALE_FACTORS=3"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CrosshairCase {
  const char* name;
  int xftDpi;
  double scale;
};

void PrintTo(const CrosshairCase& c, std::ostream* out) { *out << c.name; }

class CrosshairEndToEnd : public ::testing::TestWithParam<CrosshairCase> {};

// On a grey screen with one red pixel under the pointer, the black arms seen
// on screen run through the middle of the red pixel's cell, within half a
// device pixel.
TEST_P(CrosshairEndToEnd, TheArmsAreCentredOnTheSampledPixel) {
  const CrosshairCase& c = GetParam();
  constexpr int kW = 1920, kH = 1200, kRedX = 701, kRedY = 903;
  e2e::XvfbServer x(kW, kH);
  e2e::Program program(x);
  const int wide = int(std::lround(kW / c.scale)), high = int(std::lround(kH / c.scale));
  program.WritePrefs(
      {"en", "Black", "0", std::to_string(high), std::to_string(wide), "10", std::to_string(wide - 240), "RGB", "0"});
  x.MergeResources("Xft.dpi: " + std::to_string(c.xftDpi));
  fw::Picture root(kW, kH);
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) root.SetPixelAt(i, j, fw::Color(0x808080));
  root.SetPixelAt(kRedX, kRedY, fw::Color(0xFF0000));
  x.SetRootPicture(root);
  program.Start({"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"});
  const std::string id = program.WaitForWindow();
  ASSERT_NE(id, "") << program.Log();
  ASSERT_EQ(x.Run("xdotool mousemove " + std::to_string(kRedX) + " " + std::to_string(kRedY)).status, 0);
  // The red cell in the window (away from the real red pixel), and the arm
  // through it: black in the grey, 20 points above and to the left.
  struct Seen {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    double armX = -1, armY = -1;
  } seen;
  const int reach = int(20 * c.scale);
  auto look = [&] {
    seen = {};
    auto shot = x.Screenshot();
    if (!shot) return false;
    // In the view's middle, below the menu bar and above the swatch, which
    // shows red too: the first red pixel, row by row, is the cell's top left.
    const fw::Color red(0xFF0000);
    const auto client = x.ClientOrigin(std::stoul(id));
    const int fromY = client.y + int(60 * c.scale), toY = client.y + int(180 * c.scale);
    const int fromX = client.x + int(40 * c.scale), toX = client.x + int(160 * c.scale);
    for (int j = fromY; j < toY && seen.left == INT32_MAX; ++j)
      for (int i = fromX; i < toX && seen.left == INT32_MAX; ++i)
        if (shot->PixelAt(i, j) == red) seen.left = i, seen.top = j;
    if (seen.left == INT32_MAX || seen.top < reach) return false;
    seen.right = seen.left, seen.bottom = seen.top;
    while (shot->PixelAt(seen.right + 1, seen.top) == red) ++seen.right;
    while (shot->PixelAt(seen.left, seen.bottom + 1) == red) ++seen.bottom;
    auto arm = [&](auto at) {
      int first = -1, last = -1;
      for (int k = -reach; k <= reach; ++k)
        if (at(k) == fw::Color(0x000000)) last = k, first = first < 0 ? k : first;
      return first < 0 ? -1e9 : (first + last + 1) / 2.0;
    };
    const int row = seen.top - reach, column = seen.left - reach;
    seen.armX = seen.left + arm([&](int k) { return shot->PixelAt(seen.left + k, row); });
    seen.armY = seen.top + arm([&](int k) { return shot->PixelAt(column, seen.top + k); });
    return seen.right - seen.left == 1 && seen.bottom - seen.top == 1;
  };
  ASSERT_TRUE(e2e::WaitFor(look, 20000)) << "no red cell of 2 x 2 device pixels in the view: " << seen.left << ","
                                         << seen.top << " to " << seen.right << "," << seen.bottom;
  EXPECT_LE(std::abs(seen.armX - (seen.left + 1.0)), 0.5) << seen.armX << " for the cell at " << seen.left;
  EXPECT_LE(std::abs(seen.armY - (seen.top + 1.0)), 0.5) << seen.armY << " for the cell at " << seen.top;
  EXPECT_EQ(program.Quit(), 0) << program.Log();
}

INSTANTIATE_TEST_SUITE_P(Scales, CrosshairEndToEnd,
                         ::testing::Values(CrosshairCase{"Scale150", 144, 1.5}, CrosshairCase{"Scale200", 192, 2},
                                           CrosshairCase{"Scale300", 288, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
