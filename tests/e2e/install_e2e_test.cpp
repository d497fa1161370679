// The program as a packager installs it: `cmake --install` into a prefix,
// the prefix then moved elsewhere, and the installed program run under Xvfb
// and openbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "FolderItem.h"
#include "Program.h"
#include "Xvfb.h"
// Last: Xlib's macros (None, Bool, ...) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The sizes of the pictures in a window's _NET_WM_ICON, largest first.
std::vector<std::pair<long, long>> IconSizes(const e2e::XvfbServer& x, unsigned long window) {
  std::vector<std::pair<long, long>> sizes;
  Display* dpy = XOpenDisplay(x.display().c_str());
  if (!dpy) return sizes;
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, window, XInternAtom(dpy, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Each picture: width, height, then width x height pixels.
    const long* values = reinterpret_cast<const long*>(data);
    for (unsigned long at = 0; at + 2 <= count; at += 2 + values[at] * values[at + 1])
      sizes.emplace_back(values[at], values[at + 1]);
  }
  if (data) XFree(data);
  XCloseDisplay(dpy);
  std::sort(sizes.rbegin(), sizes.rend());
  return sizes;
}

// How many pixels of the screenshot inside the rectangle have the colour.
int PixelsOf(const fw::Picture& shot, int left, int top, int width, int height, fw::Color colour) {
  int found = 0;
  for (int y = std::max(0, top); y < std::min(shot.Height(), top + height); ++y)
    for (int x = std::max(0, left); x < std::min(shot.Width(), left + width); ++x)
      if (shot.PixelAt(x, y) == colour) ++found;
  return found;
}

// A file as it was, put back when the object goes: the test's install must
// not replace the list of the user's own install, which uninstalling reads.
class KeptFile {
 public:
  explicit KeptFile(fs::path path) : path_(std::move(path)), existed_(fs::exists(path_)) {
    if (existed_) {
      std::ifstream in(path_, std::ios::binary);
      content_.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  ~KeptFile() {
    std::error_code ignored;
    if (existed_)
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << content_;
    else
      fs::remove(path_, ignored);
  }

 private:
  fs::path path_;
  bool existed_;
  std::string content_;
};

TEST(InstallE2E, TheMovedInstallRunsWithItsIconCommandsAndDesktopEntry) {
  e2e::TempDir dir;
  const std::string build = fs::path(e2e::BinDir()).parent_path();
  const KeptFile manifest(fs::path(build) / "install_manifest.txt");
  e2e::RunResult r = e2e::RunCommand({"cmake", "--install", build, "--prefix", dir / "usr"}, {}, "", 120000);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The program finds what it needs relative to itself, wherever it lies.
  const fs::path prefix = dir / "moved";
  fs::rename(dir / "usr", prefix);

  EXPECT_EQ(Names(prefix / "bin"), std::vector<std::string>{"tintbeacon"});
  EXPECT_EQ(Names(prefix / "libexec/tintbeacon"), (std::vector<std::string>{"say", "screencapture", "sw_vers"}));
  const fs::path entry = prefix / "share/applications/org.tintbeacon.Tintbeacon.desktop";
  r = e2e::RunCommand({"desktop-file-validate", entry});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
  // The entry's Icon= names a picture the hicolor theme holds at both sizes.
  for (int size : {72, 144}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    auto icon = fw::FolderItem((prefix / "share/icons/hicolor" / folder / "apps/org.tintbeacon.Tintbeacon.png").string())
                    .OpenAsPicture();
    ASSERT_NE(icon, nullptr) << folder;
    EXPECT_EQ(icon->Width(), size);
    EXPECT_EQ(icon->Height(), size);
  }

  e2e::XvfbServer x(640, 480);
  x.SetRootPattern();
  e2e::Program program(x, prefix / "bin/tintbeacon");
  program.Start();
  const std::string id = program.WaitForWindow();
  ASSERT_FALSE(id.empty()) << program.Log();
  EXPECT_EQ(IconSizes(x, std::stoul(id)), (std::vector<std::pair<long, long>>{{144, 144}, {72, 72}}));

  // The pointer on the pattern beside the window: the swatch, the only
  // block of one colour in the window, shows the root's pixel under it (the
  // view shows that pixel as 2 x 2).
  const e2e::XvfbServer::Origin at = x.ClientOrigin(std::stoul(id));
  const int px = at.x > 320 ? 60 : 580, py = 240;
  x.Run("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py));
  const fw::Color root = e2e::PatternColor(px, py);
  int shown = 0;
  EXPECT_TRUE(e2e::WaitFor([&] {
    auto shot = x.Screenshot();
    shown = shot ? PixelsOf(*shot, at.x, at.y, 202, 320, root) : 0;
    return shown >= 30 * 30;
  }, 20000)) << shown << " pixels of the root's colour\n" << program.Log();
  EXPECT_EQ(program.Quit(), 0) << program.Log();
}

}  // namespace
