// The capture tick: the screen around the pointer, twice enlarged with a
// crosshair, its centre colour in the swatch and the two labels; and the
// display-scale query it starts with.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/App.h"
#include "app/AppIdentifier.h"
#include "color/ColorExchange.h"
#include "framework/Diagnostics.h"
#include "framework/DisplayScale.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Shell.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "picker/Main.h"
#include "tools/ScaleHandoff.h"

namespace Main {

namespace {

// Why a capture produced no usable picture; the tick reports it and ends.
class CaptureFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A capture tool that does not end is stopped after this long, so that a
// stuck capture leaves the program answering within two seconds.
constexpr int32_t kCaptureTimeOutMs = 1500;

// X counts a screen's pixels in 16 bits: no whole-screen capture is larger.
constexpr int32_t kLargestScreen = 32767;

// Removes a capture file the tick could not use; a failure to do so must not
// hide the failure being reported.
void DeleteQuietly(const fw::FolderItemPtr& file) {
  try {
    if (file && file->Exists()) file->Delete();
  } catch (const fw::RuntimeException&) {
  }
}

// Makes the work folder when it is missing; throws when something else is
// in its place or it cannot be made.
void PrepareWorkFolder(const fw::FolderItem& workFolder) {
  if (workFolder.Directory()) return;
  if (workFolder.Exists()) throw CaptureFailed(workFolder.NativePath() + " is not a folder");
  try {
    workFolder.CreateAsFolder();
  } catch (const fw::RuntimeException& e) {
    throw CaptureFailed(e.what());
  }
}

// Puts the capture in place of the last one, which is deleted first: a
// rename over a file would make some file systems (ext4) write the new one
// out to disk at once.
void ReplaceLastCapture(const fw::FolderItem& capture, const fw::FolderItem& last) {
  try {
    last.Delete();
  } catch (const fw::IOException& e) {
    if (e.ErrorNumber() != ENOENT) throw;
  }
  capture.MoveFileTo(last);
}

fw::Color CrosshairColor(const std::string& selected) {
  if (fw::StrEq(selected, "White")) return fw::Color(0xFFFFFF);
  if (fw::StrEq(selected, "Black")) return fw::Color(0x000000);
  if (fw::StrEq(selected, "Red")) return fw::Color(0xFF0000);
  if (fw::StrEq(selected, "Green")) return fw::Color(0x00FF00);
  if (fw::StrEq(selected, "Blue")) return fw::Color(0x0000FF);
  return fw::Color(0xFFFFFF);
}

// The monitor of a desktop that tells no monitors: the main screen, from
// the origin, at the window's scale.
fw::Monitor MainMonitor(double scale) {
  const fw::ScreenInfo main = fw::Screen(0);
  return {0, 0, fw::DevicePixelAt(main.Width, scale), fw::DevicePixelAt(main.Height, scale), 0, 0, scale};
}

}  // namespace

std::string Main::CaptureCommand(const fw::FolderItem& workFolder, const std::string& rectangle, bool marverics) {
  return "cd " + workFolder.ShellPath() + (marverics ? "; screencapture -R " : "; screencapture -x ") + rectangle;
}

void Main::GetPicture_Action(fw::Timer& /*timer*/) {
  const double scale = ScalingFactor();

  App& app = *App::Instance();
  std::string language = app.SelectedLang;
  if (language.empty()) {
    language = App::Language("");
    app.SelectedLang = language;
  }

  const int32_t x = fw::System::MouseX();
  const int32_t y = fw::System::MouseY();
  const std::optional<fw::DevicePixel> device = fw::System::MouseDevicePixel();
  const std::optional<fw::Monitor> pointerMonitor = fw::System::MouseMonitor();

  // The caption changes only with the setting and the stored position: a
  // still tick leaves it be.
  const Caption caption{app.SelectedMouseLoc, MouseX, MouseY};
  if (caption != shownCaption_) {
    shownCaption_ = caption;
    if (app.SelectedMouseLoc) {
      LocationBG()->Visible = true;
      LocLabel()->Visible = true;
      LocLabel()->Text = MouseX >= 0 && MouseY >= 0 ? "(" + fw::Str(MouseX) + ", " + fw::Str(MouseY) + ")" : "";
    } else {
      LocLabel()->Text = "";
      LocationBG()->Visible = false;
      LocLabel()->Visible = false;
    }
  }

  // The position is stored before the capture, so a capture that fails is
  // tried again only when the pointer moves or a command asks for a redraw:
  // a still pointer costs nothing even while every capture fails or hangs.
  if (MouseX == x && MouseY == y && MouseDevice == device) return;
  MouseX = x;
  MouseY = y;
  MouseDevice = device;

  const std::string rectangle =
      (x < 50 ? std::string("0") : fw::Str(x - 50)) + "," + (y < 50 ? std::string("0") : fw::Str(y - 50)) + ",101,101";

  // The view is drawn in the display's device pixels, each device pixel of
  // the pointer's monitor as 2 x 2 of them at every pair of scales, so fine
  // detail looks as it is on screen. A point of the 202-point view is the
  // device pixels it owns; the pointer's pixel goes on the view's point
  // (100, 100), the sample, inside the crosshair's gap. Beyond the
  // monitor's edges the view shows its background.
  const auto at = [scale](int32_t point) { return int32_t(fw::DevicePixelAt(point, scale)); };
  const int32_t size = at(202), sample = at(100);
  const fw::Monitor monitor = pointerMonitor ? *pointerMonitor : MainMonitor(scale);
  const fw::DevicePixel pixel = device.value_or(
      fw::DevicePixel{int32_t(fw::DeviceOfX(monitor, x)), int32_t(fw::DeviceOfY(monitor, y))});
  const fw::CaptureSpan columns =
      fw::SpanAroundPointer(pixel.x, monitor.deviceLeft, monitor.deviceWidth, sample, size);
  const fw::CaptureSpan rows = fw::SpanAroundPointer(pixel.y, monitor.deviceTop, monitor.deviceHeight, sample, size);

  std::shared_ptr<fw::Picture> capture;
  try {
    // Checked at each capture, not at each tick: a folder removed under the
    // program is made again before the next capture.
    fw::FolderItemPtr workFolder = WorkFolder();
    if (!workFolder) throw CaptureFailed("no private work folder");
    PrepareWorkFolder(*workFolder);
    capture = CaptureIntoWorkFolder(*workFolder, rectangle, app.IsMarverics, columns, rows);
  } catch (const std::exception& e) {
    // The view, the swatch and the labels keep the last good capture.
    fw::Diagnose("screen capture failed: " + std::string(e.what()));
    return;
  }
  if (!capture) return;

  auto view = std::make_shared<fw::Picture>(size, size, scale);
  fw::Graphics& g = view->Graphics();
  g.ForeColor = fw::Color(0x999999);
  g.FillRect(0, 0, size, size);
  g.ForeColor = CrosshairColor(app.SelectedColor);

  // The rectangle form holds the spans' pixels; the whole-screen form every
  // pixel of the screen, of which the spans' are drawn.
  const int32_t fromX = app.IsMarverics ? 0 : int32_t(columns.first);
  const int32_t fromY = app.IsMarverics ? 0 : int32_t(rows.first);
  const int32_t w = std::min(int32_t(columns.count), capture->Width() - fromX);
  const int32_t h = std::min(int32_t(rows.count), capture->Height() - fromY);
  if (w > 0 && h > 0)
    g.DrawPicture(*capture, sample - 2 * int32_t(columns.pointer), sample - 2 * int32_t(rows.pointer), 2 * w, 2 * h,
                  fromX, fromY, w, h);

  if (!fw::StrEq(app.SelectedColor, "None")) {
    // One point wide, centred on the sampled pixel's cell (two device
    // pixels from the sample on) within half a device pixel, with a gap of
    // its own width on either side: at 100 % column 101 with a gap over 100
    // to 102.
    const int32_t thick = at(102) - at(101), line = sample + 1 - thick / 2;
    const int32_t gapStart = line - thick, gapEnd = line + 2 * thick;
    g.FillRect(line, 0, thick, gapStart);
    g.FillRect(line, gapEnd, thick, size - gapEnd);
    g.FillRect(0, line, gapStart, thick);
    g.FillRect(gapEnd, line, size - gapEnd, thick);
  }

  const fw::Color c = g.Pixel(sample, sample);

  CurrentColorRect()->FillColor = c;
  CurrentColorRect()->Refresh(true);

  if (fw::StrEq(app.ColorMode, "RGB"))
    ColorLabel()->Text = "RGB : " + ColorExchange::ColorToRGB(c);
  else if (fw::StrEq(app.ColorMode, "CMYK"))
    ColorLabel()->Text = "CMYK : " + ColorExchange::ColorToCMYK(c);
  else if (fw::StrEq(app.ColorMode, "HLS"))
    ColorLabel()->Text = "HLS : " + ColorExchange::ColorToHLS(c);

  std::string name;
  if (fw::StrEq(language, "en")) {
    name = ColorExchange::ColorToName(c);
    NameLabel()->TextSize = fw::CountFields(name, " ") > 3 ? 11.0f : 12.0f;
  } else if (fw::StrEq(language, "ja")) {
    name = ColorExchange::ColorToNameJ(c);
    NameLabel()->TextSize = 12.0f;
  }
  NameLabel()->Text = name;

  Viewer()->Backdrop = nullptr;
  Viewer()->Refresh(true);
  Viewer()->Backdrop = view;
  Viewer()->Refresh(true);
}

std::shared_ptr<fw::Picture> Main::CaptureIntoWorkFolder(const fw::FolderItem& workFolder,
                                                         const std::string& rectangle, bool marverics,
                                                         const fw::CaptureSpan& columns, const fw::CaptureSpan& rows) {
  fw::Shell shell;
  // The tool grabs the device pixels it is told: the program alone counts
  // points and pixels. A span with nothing of the screen in the view still
  // asks for one pixel, which the view leaves out.
  const int32_t w = std::max<int32_t>(1, int32_t(columns.count)), h = std::max<int32_t>(1, int32_t(rows.count));
  shell.SetEnvironment(capture::kCaptureVariable, fw::Str(int32_t(columns.first)) + "," + fw::Str(int32_t(rows.first)) +
                                                      "," + fw::Str(w) + "," + fw::Str(h));
  shell.TimeOut = kCaptureTimeOutMs;
  if (!marverics) GetPicture()->SetPeriod(500);
  shell.Execute(CaptureCommand(workFolder, rectangle, marverics));
  // A quit ended the capture: there is nothing to show or to report.
  if (shell.Ended()) return nullptr;

  const int32_t maxWidth = marverics ? w : kLargestScreen, maxHeight = marverics ? h : kLargestScreen;
  fw::FolderItemPtr captureFile = workFolder.Child(rectangle);
  fw::FolderItemPtr captureSquare = workFolder.Child(CaptureFileName);
  if (!captureFile) throw CaptureFailed("no capture file can be named " + rectangle);
  std::shared_ptr<fw::Picture> fresh;
  try {
    // The capture is judged by its file alone, read once. The new capture
    // is read before the old one goes, so that a capture that cannot be
    // read leaves the last good one in place.
    std::string problem;
    fresh = fw::Picture::Open(*captureFile, maxWidth, maxHeight, problem);
    if (!fresh && !captureFile->Exists())
      throw CaptureFailed(std::string("screencapture wrote no file ") + rectangle +
                          (shell.TimedOut() ? " (stopped: it did not end in time)" : ""));
    if (!fresh) throw CaptureFailed("capture " + rectangle + " refused: " + problem);
    ReplaceLastCapture(*captureFile, *captureSquare);
  } catch (...) {
    DeleteQuietly(captureFile);
    throw;
  }
  // The picture decoded from the capture is the one drawn: the file under
  // its new name holds the same pixels.
  return fresh;
}

double Main::ScalingFactor() {
  try {
    return BackingScaleFactor();
  } catch (const fw::ObjCException&) {
    return 1.0;
  }
}

}  // namespace Main
