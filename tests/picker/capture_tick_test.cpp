// One capture tick on the test backend: the command it runs, the view it
// draws, the colour it samples and the texts it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "color/ColorExchange.h"
#include "framework/DisplayScale.h"
#include "framework/Text.h"
#include "support/TestFiles.h"
#include "tests/picker/PickerFixture.h"
#include "tests/picker/ViewModel.h"

namespace picker_test {
namespace {

using view_model::ExpectedPixel;
using view_model::Grid;
using view_model::kBackground;
using view_model::Placement;

// This checks a drawn view pixel by pixel against ExpectedPixel for the capture, placement, scale
// and crosshair colour; nullopt means no crosshair is drawn. The view must be grid.size square and
// carry the scale as its pixels per point. ASSERTs abort only this helper, so the caller's later
// checks still run.
void ExpectView(const fw::Picture* view, const fw::Picture& capture, Placement p, double scale,
                std::optional<fw::Color> crosshair) {
  ASSERT_NE(view, nullptr);
  const Grid grid(scale);
  ASSERT_EQ(view->Width(), grid.size);
  ASSERT_EQ(view->Height(), grid.size);
  EXPECT_EQ(view->PixelsPerPoint(), scale) << "drawn at the display's own resolution";
  int wrong = 0;
  for (int32_t j = 0; j < grid.size; ++j)
    for (int32_t i = 0; i < grid.size; ++i) {
      fw::Color want = ExpectedPixel(capture, p, grid, crosshair, i, j);
      // Every mismatch is counted, but only the first three get a message with position and
      // colours. This keeps the output short when a view is badly wrong.
      if (view->PixelAt(i, j) != want && wrong++ < 3)
        ADD_FAILURE() << "view pixel (" << i << ", " << j << ") is " << std::hex << view->PixelAt(i, j).RGB()
                      << ", expected " << want.RGB();
    }
  EXPECT_EQ(wrong, 0) << "view pixels that differ";
}

// This builds the RGB label from the colour's channels; red gives "RGB : 255,0,0".
std::string RgbText(fw::Color c) {
  return "RGB : " + fw::Str(int32_t(c.Red())) + "," + fw::Str(int32_t(c.Green())) + "," + fw::Str(int32_t(c.Blue()));
}

// marverics picks the rectangle form (-R, picture period 128) or the whole-screen form (-x, period
// 500). placement is the view pixel where capture pixel (0, 0)'s cell starts, and each capture
// pixel spans two view pixels. For example, at whole screen (60, 70): -20 + 2 × 60 = 100, the
// pointer's view pixel.
struct DrawCase {
  const char* what;
  // This flag is copied into app_->IsMarverics before the tick.
  bool marverics;
  double scale;
  int32_t x, y;                // pointer
  int32_t captureW, captureH;  // the picture the stand-in writes
  const char* arguments;       // what screencapture is given
  const char* grab;            // the device pixels it is told to grab
  // For example, at rectangle at (49, 49): 2 + 2 × 49 = 100, so the sampled pixel (49, 49) lands
  // on view pixel 100.
  Placement placement;
  std::optional<std::pair<int, int>> sampled;  // the capture pixel sampled; none: the background
  std::optional<fw::DevicePixel> device = std::nullopt;  // the pixel under the pointer, where known
};

// The pointer's pixel lands on the view's point (100, 100), the sample inside
// the crosshair's gap, near the screen's edges as everywhere: view pixels 100
// and 101 at scale 1, 200 and 201 at scale 2, 150 and 151 at 1.5. The
// rectangle form grabs the screen's device pixels that the view shows, none
// beyond the screen's edge, where the view shows its background.
const DrawCase kDrawCases[] = {
    {"rectangle", true, 1.0, 60, 70, 101, 101, "-R 10,20,101,101", "10,20,101,101", {0, 0}, {{50, 50}}},
    {"rectangle at (50, 50)", true, 1.0, 50, 50, 101, 101, "-R 0,0,101,101", "0,0,101,101", {0, 0}, {{50, 50}}},
    {"rectangle at (49, 49)", true, 1.0, 49, 49, 100, 100, "-R 0,0,101,101", "0,0,100,100", {2, 2}, {{49, 49}}},
    {"rectangle at (0, 0)", true, 1.0, 0, 0, 51, 51, "-R 0,0,101,101", "0,0,51,51", {100, 100}, {{0, 0}}},
    {"rectangle near the left edge", true, 1.0, 10, 80, 61, 101, "-R 0,30,101,101", "0,30,61,101", {80, 0},
     {{10, 50}}},
    {"rectangle left of the main screen", true, 1.0, -5, 60, 46, 101, "-R 0,10,101,101", "0,10,46,101", {110, 0},
     std::nullopt},
    {"rectangle wholly outside the view", true, 1.0, -51, -60, 1, 1, "-R 0,0,101,101", "0,0,1,1", {202, 220},
     std::nullopt},
    {"rectangle at scale 2", true, 2.0, 60, 70, 202, 202, "-R 10,20,101,101", "20,40,202,202", {0, 0}, {{100, 100}}},
    {"rectangle at scale 2 at (49, 49)", true, 2.0, 49, 49, 200, 200, "-R 0,0,101,101", "0,0,200,200", {4, 4},
     {{98, 98}}},
    {"rectangle at scale 2 near the top", true, 2.0, 80, 10, 202, 122, "-R 30,0,101,101", "60,0,202,122", {0, 160},
     {{100, 20}}},
    {"rectangle at scale 2 at (0, 0)", true, 2.0, 0, 0, 102, 102, "-R 0,0,101,101", "0,0,102,102", {200, 200},
     {{0, 0}}},
    {"rectangle at scale 1.5 at (0, 1)", true, 1.5, 0, 1, 77, 78, "-R 0,0,101,101", "0,0,77,78", {150, 148},
     {{0, 1}}},
    {"rectangle at scale 1.5 near the left edge", true, 1.5, 10, 60, 92, 152, "-R 0,10,101,101", "0,15,92,152",
     {120, 0}, {{15, 75}}, fw::DevicePixel{15, 90}},
    {"rectangle at scale 2 at (0, 0), second pixel", true, 2.0, 0, 0, 103, 103, "-R 0,0,101,101", "0,0,103,103",
     {198, 198}, {{1, 1}}, fw::DevicePixel{1, 1}},
    {"rectangle at scale 3", true, 3.0, 60, 70, 303, 303, "-R 10,20,101,101", "30,60,303,303", {0, 0}, {{150, 150}}},
    {"whole screen", false, 1.0, 60, 70, 240, 180, "-x 10,20,101,101", "10,20,101,101", {-20, -40}, {{60, 70}}},
    {"whole screen at scale 2", false, 2.0, 60, 70, 240, 180, "-x 10,20,101,101", "20,40,202,202", {-40, -80},
     {{120, 140}}},
    {"whole screen at scale 2, pixel known", false, 2.0, 60, 70, 240, 180, "-x 10,20,101,101", "21,40,202,202",
     {-42, -80}, {{121, 140}}, fw::DevicePixel{121, 140}},
    {"whole screen at (0, 0)", false, 1.0, 0, 0, 240, 180, "-x 0,0,101,101", "0,0,51,51", {100, 100}, {{0, 0}}},
    {"whole screen at (1, 49)", false, 1.0, 1, 49, 240, 180, "-x 0,0,101,101", "0,0,52,100", {98, 2}, {{1, 49}}},
    {"whole screen at (50, 0)", false, 1.0, 50, 0, 240, 180, "-x 0,0,101,101", "0,0,101,51", {0, 100}, {{50, 0}}},
    {"whole screen at the last pixel", false, 1.0, 239, 179, 240, 180, "-x 189,129,101,101", "189,129,101,101",
     {-378, -258}, {{239, 179}}},
};

using CaptureTick = PickerTest;

// Each row runs on a fresh fixture at its scale and capture form. One tick then checks the
// command, the device rectangle the tool was told, the drawn view, the sampled colour and both
// texts, the stored pointer, the single work file and the picture's period. In the arguments the
// rectangle's corner is the pointer minus 50 points, clamped at 0: (60, 70) gives 10,20, while (0,
// 0) gives 0,0.
TEST_F(CaptureTick, DrawsTheCaptureTwiceEnlargedAroundThePointer) {
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    app_->IsMarverics = c.marverics;
    backend_->SetScaleFactor(c.scale);
    auto capture = Pattern(c.captureW, c.captureH);
    UseCapture(capture);
    // The tool writes TINTBEACON_CAPTURE without a newline into the scale log, so ReadFile
    // compares it with grab directly. It then copies the source as the capture.
    WriteTool("printf '%s' \"$TINTBEACON_CAPTURE\" > '" + ScaleLog() + "'; cp \"$SOURCE\" \"$last\"");

    // SetMouse and a bare Tick are used instead of TickAt, so the row's optional exact device
    // pixel reaches the backend.
    backend_->SetMouse(c.x, c.y, c.device);
    Tick();

    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0], WorkPath() + "|" + c.arguments);
    EXPECT_EQ(ReadFile(ScaleLog()), c.grab);
    // The crosshair is expected in black with SelectedColor left as the fresh fixture has it.
    ExpectView(View().get(), *capture, c.placement, c.scale, fw::Color(0x000000));
    // Rows without a sampled pixel have the pointer off the screen, so the swatch and texts take
    // the view's background colour.
    fw::Color sample = c.sampled ? capture->PixelAt(c.sampled->first, c.sampled->second) : kBackground;
    EXPECT_EQ(window_->CurrentColorRect()->FillColor, sample);
    EXPECT_EQ(window_->ColorLabel()->Text, RgbText(sample));
    EXPECT_EQ(window_->NameLabel()->Text, ColorExchange::ColorToName(sample));
    EXPECT_EQ(window_->MouseX, c.x);
    EXPECT_EQ(window_->MouseY, c.y);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{CaptureFileName});
    // The single work file must hold exactly the source's bytes that the tool copied.
    EXPECT_EQ(ReadFile(WorkPath() + "/" + CaptureFileName), ReadFile(SourcePath()));
    EXPECT_EQ(window_->GetPicture()->Period(), c.marverics ? 128 : 500);
  }
}

// The failing query is set up at scale 2, yet the view must be drawn exactly as at a true scale of
// 1.
TEST_F(CaptureTick, AScaleOfOneAndAFailingScaleQueryDrawTheOrdinaryRow) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing query" : "scale 1.0");
    TearDown();
    SetUp();
    backend_->SetScaleFactor(fails ? 2.0 : 1.0);
    backend_->SetScaleQueryFails(fails);
    auto capture = Pattern(101, 101);
    UseCapture(capture);
    TickAt(300, 300);
    ExpectView(View().get(), *capture, {0, 0}, 1.0, fw::Color(0x000000));
  }
}

// On a monitor of its own, whatever its corner and scale and the window's,
// the tool is told the device pixels around the pointer's, from the
// monitor's edge; a rectangle larger than told is refused.
TEST_F(CaptureTick, TheToolIsToldTheDevicePixelsOfThePointersMonitor) {
  // Whatever the program itself inherited.
  testfiles::EnvOverride inherited("TINTBEACON_CAPTURE", "5,5,9,9");
  // Each case puts the pointer on one monitor with the window at its own scale. The tool only
  // records TINTBEACON_CAPTURE, so the check is the device rectangle that was exported, replacing
  // the inherited 5,5,9,9. For example, with the window on the right monitor at scale 2, 101
  // points are 202 device pixels around (1280, 400): the rows start at 400 - 100 = 300, and the
  // columns are clipped at the monitor edge 1280, leaving 102.
  struct Case {
    const char* what;
    double windowScale;
    fw::Monitor monitor;
    int32_t x, y;
    fw::DevicePixel device;
    const char* grab;
  };
  const fw::Monitor right2{1280, 0, 1280, 800, 1280, 0, 2.0}, tenth{0, 0, 2200, 1100, 0, 0, 1.1};
  // For the middle of the 1.1 monitor, 101 points are 111 device pixels, so (1100, 550) minus 55
  // gives 1045,495.
  const Case cases[] = {
      {"right monitor at 2, window at 1", 1.0, right2, 1280, 200, {1280, 400}, "1280,350,51,101"},
      {"right monitor at 2, window on it", 2.0, right2, 1280, 200, {1280, 400}, "1280,300,102,202"},
      {"right monitor at 2, its last pixel", 2.0, right2, 1919, 399, {2559, 799}, "2459,699,101,101"},
      {"1.1, a pixel whose centre is a point's edge", 1.1, tenth, 15, 15, {16, 16}, "0,0,72,72"},
      {"1.1 in the middle", 1.1, tenth, 1000, 500, {1100, 550}, "1045,495,111,111"},
  };
  // Each case gets a fresh fixture, so one case's scale or monitor cannot carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    backend_->SetScaleFactor(c.windowScale);
    WriteTool("printf '%s' \"$TINTBEACON_CAPTURE\" > '" + ScaleLog() + "'");
    backend_->SetMouse(c.x, c.y, c.device, c.monitor);
    Tick();
    EXPECT_EQ(ReadFile(ScaleLog()), c.grab);
  }
  // One pixel more than told is not the capture asked for.
  TearDown();
  SetUp();
  UseCapture(Pattern(102, 101));
  testing::internal::CaptureStderr();
  TickAt(300, 300);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("screen capture failed"), std::string::npos);
  EXPECT_EQ(View(), nullptr);
}

// The arms' centre lines run through the middle of the sampled pixel's
// cell, within half a device pixel, at every scale; at 100 % column and row
// 101 through the cell at 100 and 101.
TEST_F(CaptureTick, TheCrosshairIsCentredOnTheSampledPixel) {
  // At each scale the capture is grey except one red pixel, placed so that it is drawn at the
  // view's sample pixel. The centre of the red cell and of each blue arm is then measured in
  // device pixels.
  const fw::Color grey{0x808080}, red{0xFF0000};
  for (double scale : {1.0, 100.0 / 96, 1.1, 1.25, 1.5, 1.75, 2.0, 2.25, 3.0}) {
    SCOPED_TRACE(scale);
    TearDown();
    SetUp();
    backend_->SetScaleFactor(scale);
    app_->SelectedColor = "Blue";
    // sample is the device pixel of view point 100, and size is the device width of the 202-point
    // view, both at the current scale.
    const int32_t sample = int32_t(fw::DevicePixelAt(100, scale)), size = int32_t(fw::DevicePixelAt(202, scale));
    // Grey, but for the pointer's pixel.
    const int32_t before = (sample + 1) / 2, count = before + (size - sample + 1) / 2;
    // Each capture pixel spans two view pixels, so (sample + 1) / 2 pixels precede the red one and
    // (size - sample + 1) / 2 cover the rest. If sample is 100 and size is 202, that gives 50
    // before and 101 in all.
    auto capture = Uniform(count, count, grey);
    capture->SetPixelAt(before, before, red);
    UseCapture(capture);
    TickAt(700, 500);
    const auto view = View();
    ASSERT_NE(view, nullptr);
    // The swatch must be red, proving that the red pixel is the one sampled.
    EXPECT_EQ(window_->CurrentColorRect()->FillColor, red);
    // Device columns (rows) of the red cell along the middle, and of the
    // vertical (horizontal) arm along the view's first row (column).
    auto centre = [&](auto colourAt) {
      // This finds the first and last index where colourAt holds and returns the midpoint of that
      // run's outer edges, or -1 when none holds. Red at 100 and 101 gives (100 + 101 + 1) / 2 =
      // 101.0.
      int32_t first = -1, last = -1;
      for (int32_t i = 0; i < size; ++i)
        if (colourAt(i)) last = i, first = first < 0 ? i : first;
      return first < 0 ? -1.0 : (first + last + 1) / 2.0;
    };
    // The red cell is scanned along the sample row and column. The arms are scanned along the
    // view's top row and left column, away from the cell.
    const double cellX = centre([&](int32_t i) { return view->PixelAt(i, sample) == red; });
    const double cellY = centre([&](int32_t j) { return view->PixelAt(sample, j) == red; });
    const double armX = centre([&](int32_t i) { return view->PixelAt(i, 0) == fw::Color(0x0000FF); });
    const double armY = centre([&](int32_t j) { return view->PixelAt(0, j) == fw::Color(0x0000FF); });
    // The red cell's centre must be exactly one device pixel past sample.
    EXPECT_EQ(cellX, sample + 1.0);
    EXPECT_EQ(cellY, sample + 1.0);
    // An arm's centre line may stray from the cell's centre by at most half a device pixel. At
    // scale 1 it is pinned to 101.5.
    EXPECT_LE(std::abs(armX - cellX), 0.5);
    EXPECT_LE(std::abs(armY - cellY), 0.5);
    if (scale == 1.0) {
      EXPECT_EQ(armX, 101.5);
    }
  }
}

// At scale 2 one point holds two device pixels, so the moves from (600, 400) to (601, 400) to
// (601, 401) keep the point (300, 200), yet each change captures again. The repeated last pixel
// does not, giving 3 runs.
TEST_F(CaptureTick, AMoveWithinOnePointCapturesAgain) {
  backend_->SetScaleFactor(2.0);
  UseCapture(Pattern(202, 202));
  const fw::DevicePixel pixels[] = {{600, 400}, {601, 400}, {601, 401}, {601, 401}};
  for (fw::DevicePixel d : pixels) {
    backend_->SetMouse(300, 200, d);
    Tick();
  }
  EXPECT_EQ(Runs().size(), 3u);
}

// Exact names Black, White, Red, Green and Blue give their colours, and None gives no crosshair.
// An empty string, a wrong case or an unknown name draws the crosshair white.
TEST_F(CaptureTick, CrosshairTakesTheSelectedColour) {
  const std::pair<const char*, std::optional<fw::Color>> cases[] = {
      {"Black", fw::Color(0x000000)}, {"White", fw::Color(0xFFFFFF)}, {"Red", fw::Color(0xFF0000)},
      {"Green", fw::Color(0x00FF00)}, {"Blue", fw::Color(0x0000FF)},  {"None", std::nullopt},
      {"", fw::Color(0xFFFFFF)},      {"black", fw::Color(0xFFFFFF)}, {"Purple", fw::Color(0xFFFFFF)},
  };
  auto capture = Pattern(101, 101);
  for (const auto& [selected, colour] : cases) {
    SCOPED_TRACE(selected);
    app_->SelectedColor = selected;
    // Resetting the pointer to -1 forces a capture and redraw at the unchanged (200, 200).
    window_->MouseX = window_->MouseY = -1;
    TickAt(200, 200);
    ExpectView(View().get(), *capture, {0, 0}, 1.0, colour);
  }
}

// A uniformly red capture makes each notation's text known in advance: RGB gives "RGB : 255,0,0",
// while CMYK and HLS come from ColorExchange's converters. Lower-case "rgb" is unknown, so the HLS
// text from the previous case stays.
TEST_F(CaptureTick, ValueLabelFollowsTheNotation) {
  const fw::Color red{0xFF0000};
  UseCapture(Uniform(101, 101, red));

  // "Lab" is tried before any label text exists, so the label must stay empty.
  app_->ColorMode = "Lab";
  TickAt(100, 100);
  EXPECT_EQ(window_->ColorLabel()->Text, "") << "an unknown notation leaves the label as it was";

  const std::pair<const char*, std::string> cases[] = {
      {"RGB", "RGB : 255,0,0"},
      {"CMYK", "CMYK : " + ColorExchange::ColorToCMYK(red)},
      {"HLS", "HLS : " + ColorExchange::ColorToHLS(red)},
      {"rgb", "HLS : " + ColorExchange::ColorToHLS(red)},
  };
  for (const auto& [mode, text] : cases) {
    SCOPED_TRACE(mode);
    app_->ColorMode = mode;
    window_->MouseX = window_->MouseY = -1;
    Tick();
    EXPECT_EQ(window_->ColorLabel()->Text, text);
  }
}

// A colour whose English name has the number of words wanted.
fw::Color ColourNamedInWords(bool fourOrMore) {
  // RGB is walked in steps of 15, eighteen values per channel from 0 to 255, to find the first
  // colour whose English name has more than three words, or exactly three. If none is found the
  // test fails and black is returned.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        fw::Color c = fw::Color::FromRGB(r, g, b);
        int32_t words = fw::CountFields(ColorExchange::ColorToName(c), " ");
        if (fourOrMore ? words > 3 : words == 3) return c;
      }
  ADD_FAILURE() << "no such colour";
  return fw::Color(0);
}

// English names of more than three words are drawn at 11 points and three-word names at 12.
// Japanese names are drawn at 12 even for a colour whose English name is long. An unknown language
// empties the name, keeps the last size and is itself kept as the setting.
TEST_F(CaptureTick, NameLabelFollowsTheLanguageAndShrinksForLongNames) {
  // The reset to -1 forces a capture on each call although the pointer stays at (400, 300).
  auto uniformCapture = [this](fw::Color c) {
    UseCapture(Uniform(101, 101, c));
    window_->MouseX = window_->MouseY = -1;
    Tick();
  };
  const fw::Color longName = ColourNamedInWords(true), threeWords = ColourNamedInWords(false);
  backend_->SetMouse(400, 300);

  app_->SelectedLang = "en";
  uniformCapture(longName);
  EXPECT_EQ(window_->NameLabel()->Text, ColorExchange::ColorToName(longName));
  EXPECT_EQ(window_->NameLabel()->TextSize, 11.0f);
  uniformCapture(threeWords);
  EXPECT_EQ(window_->NameLabel()->TextSize, 12.0f);

  // The long English name is shown first, so Japanese at 12 is a change from 11 rather than a size
  // left over.
  uniformCapture(longName);
  app_->SelectedLang = "ja";
  uniformCapture(longName);
  EXPECT_EQ(window_->NameLabel()->Text, ColorExchange::ColorToNameJ(longName));
  EXPECT_EQ(window_->NameLabel()->TextSize, 12.0f);

  app_->SelectedLang = "en";
  uniformCapture(longName);
  app_->SelectedLang = "fr";
  uniformCapture(threeWords);
  EXPECT_EQ(window_->NameLabel()->Text, "");
  EXPECT_EQ(window_->NameLabel()->TextSize, 11.0f) << "an unknown language leaves the size";
  EXPECT_EQ(app_->SelectedLang, "fr");
}

TEST_F(CaptureTick, SeedsAnEmptyLanguageFromTheUsersLanguage) {
  // LANG decides an empty language: en_GB.UTF-8 becomes en and ja_JP.UTF-8 becomes ja, and the
  // name label then uses that language's naming.
  for (const auto& [lang, code] : {std::pair{"en_GB.UTF-8", "en"}, std::pair{"ja_JP.UTF-8", "ja"}}) {
    SCOPED_TRACE(lang);
    setenv("LANG", lang, 1);
    app_->SelectedLang = "";
    window_->MouseX = window_->MouseY = -1;
    TickAt(400, 300);
    EXPECT_EQ(app_->SelectedLang, code);
    fw::Color sample = window_->CurrentColorRect()->FillColor;
    EXPECT_EQ(window_->NameLabel()->Text, std::string(code) == "ja" ? ColorExchange::ColorToNameJ(sample)
                                                                     : ColorExchange::ColorToName(sample));
  }
}

// The caption lags one capture behind. It is empty after the first capture, one position behind
// while the pointer moves, caught up after a still tick, and cleared by a reset and for a negative
// coordinate. It is hidden with its background while SelectedMouseLoc is off.
TEST_F(CaptureTick, CaptionShowsThePositionOfThePreviousCapture) {
  app_->SelectedMouseLoc = true;
  TickAt(300, 200);
  EXPECT_TRUE(window_->LocationBG()->Visible);
  EXPECT_TRUE(window_->LocLabel()->Visible);
  EXPECT_EQ(window_->LocLabel()->Text, "") << "nothing captured before the first tick";

  TickAt(310, 205);
  EXPECT_EQ(window_->LocLabel()->Text, "(300, 200)") << "one capture behind while the pointer moves";
  Tick();
  EXPECT_EQ(window_->LocLabel()->Text, "(310, 205)") << "caught up once the pointer stops";

  window_->MouseX = window_->MouseY = -1;
  Tick();
  EXPECT_EQ(window_->LocLabel()->Text, "") << "after a reset";

  // Two ticks at the same place let the caption catch up to (-20, 40), which it would show if
  // negatives were shown.
  TickAt(-20, 40);
  TickAt(-20, 40);
  EXPECT_EQ(window_->LocLabel()->Text, "") << "a negative coordinate shows nothing";

  app_->SelectedMouseLoc = false;
  Tick();
  EXPECT_EQ(window_->LocLabel()->Text, "");
  EXPECT_FALSE(window_->LocationBG()->Visible);
  EXPECT_FALSE(window_->LocLabel()->Visible);

  // The pointer moves while the caption is hidden. Turning the setting back on then shows (50, 60)
  // without another move.
  TickAt(50, 60);
  Tick();
  EXPECT_FALSE(window_->LocLabel()->Visible) << "a move does not show a hidden caption";
  app_->SelectedMouseLoc = true;
  Tick();
  EXPECT_TRUE(window_->LocationBG()->Visible) << "shown again by the setting alone, the pointer still";
  EXPECT_TRUE(window_->LocLabel()->Visible);
  EXPECT_EQ(window_->LocLabel()->Text, "(50, 60)");
}

// After one capture, still ticks query the pointer once each but run nothing, keep the same view
// object and refresh neither the viewer nor the swatch. Resetting the pointer to -1 forces one
// capture at the same place, refreshing the viewer twice and the swatch once.
TEST_F(CaptureTick, StillPointerCapturesNothingUntilAReset) {
  TickAt(300, 200);
  auto firstView = View();
  const int viewerRefreshes = backend_->RefreshCount(*window_->Viewer());
  const int swatchRefreshes = backend_->RefreshCount(*window_->CurrentColorRect());
  // This marker shows whether a still tick rewrites the name label.
  window_->NameLabel()->Text = "marker";

  const int queries = backend_->MouseQueries();
  Tick();
  Tick();
  EXPECT_EQ(backend_->MouseQueries(), queries + 2) << "one pointer query per tick";
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_EQ(View(), firstView);
  EXPECT_EQ(window_->NameLabel()->Text, "marker");
  EXPECT_EQ(backend_->RefreshCount(*window_->Viewer()), viewerRefreshes);
  EXPECT_EQ(backend_->RefreshCount(*window_->CurrentColorRect()), swatchRefreshes);

  window_->MouseX = window_->MouseY = -1;
  Tick();
  EXPECT_EQ(Runs().size(), 2u);
  EXPECT_NE(View(), firstView);
  EXPECT_NE(window_->NameLabel()->Text, "marker");
  EXPECT_EQ(window_->MouseX, 300);
  EXPECT_EQ(window_->MouseY, 200);
  EXPECT_EQ(backend_->RefreshCount(*window_->Viewer()), viewerRefreshes + 2);
  EXPECT_EQ(backend_->RefreshCount(*window_->CurrentColorRect()), swatchRefreshes + 1);
}

// A still tick does not notice that the work folder was deleted. The next move recreates it and
// captures into it.
TEST_F(CaptureTick, RecreatesAMissingWorkFolderBeforeTheNextCapture) {
  TickAt(300, 200);
  std::filesystem::remove_all(WorkPath());
  Tick();
  EXPECT_FALSE(std::filesystem::exists(WorkPath())) << "a still tick touches no file";

  auto second = Pattern(101, 101, 0x80);
  UseCapture(second);
  TickAt(320, 200);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{CaptureFileName});
  EXPECT_EQ(ReadFile(WorkPath() + "/" + CaptureFileName), ReadFile(SourcePath()));
  EXPECT_EQ(View()->PixelAt(100, 100), second->PixelAt(50, 50));
}

// The last capture goes first, also when an empty folder has taken its place.
TEST_F(CaptureTick, AFolderInPlaceOfTheLastCaptureIsReplaced) {
  // The last capture file is replaced by an empty folder of the same name. The next capture must
  // clear it and leave a plain file there with the source's bytes.
  TickAt(300, 200);
  std::filesystem::remove(WorkPath() + "/" + CaptureFileName);
  std::filesystem::create_directory(WorkPath() + "/" + CaptureFileName);
  TickAt(320, 200);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{CaptureFileName});
  EXPECT_EQ(ReadFile(WorkPath() + "/" + CaptureFileName), ReadFile(SourcePath()));
}

}  // namespace
}  // namespace picker_test
