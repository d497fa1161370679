// The built program under openbox with a screencapture that hangs, fails,
// or writes a huge or a broken file: it keeps answering (Ctrl+Q quits even
// while a capture hangs), tries no capture while the pointer stands still,
// says why in a few lines, and leaves the work folder clean. Without
// a usable XDG_RUNTIME_DIR it works in a fresh private folder of its own,
// gone after it quits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Graphics.h"
#include "Program.h"
#include "Xvfb.h"
#include "support/ClaimedSizePng.h"
#include "support/OrdinaryUser.h"

namespace {

namespace fs = std::filesystem;

struct ToolCase {
  const char* name;
  const char* body;    // after the run is logged; $last is the capture file
  const char* report;  // part of what the program says
};

const ToolCase kTools[] = {
    {"Hangs", "sleep 60", "stopped a command"},
    {"Fails", "echo 'screencapture: cannot capture' >&2; exit 1", "screencapture: cannot capture"},
    {"WritesAHugeFile", "cp \"$HUGE\" \"$last\"", "8192 x 8192 pixels"},
    {"WritesABrokenFile", "echo garbage > \"$last\"", "not a PNG file"},
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// CPU seconds the process and its reaped children have used.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 17 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// How often the process's main thread has gone to sleep: it wakes at least
// once for every tick of its timer.
long Wakes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

size_t LineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CaptureFailuresE2E : public ::testing::TestWithParam<ToolCase> {
 protected:
  // The program with the stand-in screencapture, which logs each run.
  void StartWithTool(const std::string& body) {
    const std::string tools = program_.CopyBinFolder();
    const std::string huge = program_.Dir() / "huge.png";
    std::ofstream(huge, std::ios::binary) << testfiles::ClaimedSizePng(8192, 8192);
    std::ofstream(tools + "/screencapture") << "#!/bin/sh\n"
                                            << "echo $$ >> '" << RunLog() << "'\n"
                                            << "for last; do :; done\n"
                                            << "HUGE='" << huge << "'\n"
                                            << body << "\n";
    chmod((tools + "/screencapture").c_str(), 0755);
    program_.WritePrefs({"en", "Black", "0", "600", "800", "100", "500", "RGB", "0"});
    program_.Start();
    ASSERT_FALSE(program_.WaitForWindow().empty()) << program_.Log();
    // The first tick captures wherever the pointer is; later runs answer moves.
    ASSERT_TRUE(e2e::WaitFor([&] { return !Runs().empty(); }, 30000)) << program_.Log();
  }

  void PointAt(int x, int y) const { x_.Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)); }
  std::string RunLog() const { return program_.Dir() / "runs.log"; }
  // The process ids of the tool's runs, in order.
  std::vector<pid_t> Runs() const {
    std::ifstream in(RunLog());
    std::vector<pid_t> runs;
    for (pid_t pid; in >> pid;) runs.push_back(pid);
    return runs;
  }
  // Moves the pointer and waits until the tool runs for it.
  bool CapturedAfterMoveTo(int x, int y) const {
    const size_t before = Runs().size();
    PointAt(x, y);
    return e2e::WaitFor([&] { return Runs().size() > before; }, 30000);
  }
  std::string WorkFolder() const { return program_.Dir() / "runtime/org.tintbeacon.Tintbeacon.work"; }

  e2e::XvfbServer x_{800, 600};
  e2e::Program program_{x_};
};

TEST_P(CaptureFailuresE2E, StaysIdleWithAStillPointerSaysLittleAndQuitsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWithTool(GetParam().body));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(CapturedAfterMoveTo(200 + 10 * i, 300)) << program_.Log();
  // Once the last run has ended (the program stops a hanging one) nothing
  // is tried while the pointer stands still.
  const std::vector<pid_t> runs = Runs();
  ASSERT_TRUE(e2e::WaitFor([&] { return ::kill(runs.back(), 0) != 0; }, 30000)) << "the last run never ended";
  const pid_t pid = program_.Proc().Pid();
  const double cpuBefore = CpuSeconds(pid);
  const long wakesBefore = Wakes(pid);
  // A program that tries again tries at its next tick, 128 ms on; a tick
  // wakes the program about twice, so thirty wakes are many ticks, however
  // busy the machine.
  ASSERT_TRUE(e2e::WaitFor([&] { return Wakes(pid) - wakesBefore >= 30; }, 30000)) << "the program stopped ticking";
  EXPECT_EQ(Runs(), runs) << "a still pointer is not captured again";
  // A loose bound, only to catch a program that spins.
  EXPECT_LT(CpuSeconds(pid) - cpuBefore, 0.3);

  // Ctrl+Q once a capture for a move has begun: with the hanging tool it
  // comes while the capture hangs, and a program that waited for the tool
  // to end by itself would still run a minute on.
  ASSERT_TRUE(CapturedAfterMoveTo(400, 300)) << program_.Log();
  program_.Keys("ctrl+q");
  EXPECT_EQ(program_.Proc().Wait(30000), 0) << program_.Log();

  const std::string log = program_.Log();
  EXPECT_NE(log.find(GetParam().report), std::string::npos) << log;
  EXPECT_LE(LineCount(log), 4u) << log;
  EXPECT_TRUE(fs::is_empty(WorkFolder())) << "the work folder is left clean";
}

INSTANTIATE_TEST_SUITE_P(Tools, CaptureFailuresE2E, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateFolderE2E, WithoutARuntimeFolderAFreshOneIsUsedAndRemoved) {
  e2e::XvfbServer x(800, 600);
  e2e::Program program(x);
  program.WritePrefs({"en", "Black", "0", "600", "800", "100", "500", "RGB", "0"});
  const fs::path tmp = program.Dir() / "tmp";
  // The name an earlier version used, taken by someone else first.
  fs::create_directory(tmp / ("tintbeacon-" + std::to_string(::geteuid())));
  program.Start({"XDG_RUNTIME_DIR"});
  ASSERT_FALSE(program.WaitForWindow().empty()) << program.Log();
  x.Run("xdotool mousemove 200 300");
  fs::path own;
  ASSERT_TRUE(e2e::WaitFor([&] {
    for (const auto& entry : fs::directory_iterator(tmp))
      if (fs::exists(entry.path() / "org.tintbeacon.Tintbeacon.work/capture-square")) own = entry.path();
    return !own.empty();
  })) << "no capture in a folder of its own\n"
      << program.Log();
  struct stat st {};
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(own.filename().string().rfind("tintbeacon-", 0), 0u);
  EXPECT_NE(own.filename(), "tintbeacon-" + std::to_string(::geteuid()));

  EXPECT_EQ(program.Quit(), 0) << program.Log();
  EXPECT_FALSE(fs::exists(own)) << "removed when the program ends";
}

// A work folder the user cannot enter, as a run with sudo -E leaves it: the
// program, run as an ordinary user, says so once and captures into a
// private folder of its own, never into its current folder, and the view
// follows the pointer as ever.
TEST(PrivateFolderE2E, AWorkFolderTheUserCannotEnterIsReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as nobody";
  e2e::XvfbServer x(800, 600);
  const fw::Color screen(0x2E8B57);
  fw::Picture picture(800, 600);
  picture.Graphics().ForeColor = screen;
  picture.Graphics().FillRect(0, 0, 800, 600);
  x.SetRootPicture(picture);
  e2e::Program program(x);
  program.WritePrefs({"en", "Black", "0", "600", "800", "100", "500", "RGB", "0"});
  const fs::path dir = program.Dir().Path(), runtime = dir / "runtime";
  const fs::path blocked = runtime / "org.tintbeacon.Tintbeacon.work";
  fs::create_directory(blocked);
  std::ofstream(blocked / "capture-square") << "root's";
  testfiles::GiveToOrdinaryUser(dir);
  ASSERT_EQ(::lchown(blocked.c_str(), 0, 0), 0);
  ASSERT_EQ(::lchown((blocked / "capture-square").c_str(), 0, 0), 0);
  ::chmod(blocked.c_str(), 0700);
  std::vector<std::string> before = {"program.log"};
  for (const auto& entry : fs::directory_iterator(dir)) before.push_back(entry.path().filename());
  std::sort(before.begin(), before.end());

  program.Start({}, {}, {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  const std::string id = program.WaitForWindow();
  ASSERT_FALSE(id.empty()) << program.Log();
  // The swatch, at (24, 225) of the 250-point-high content below the menu
  // bar, shows the screen's colour once a capture has reached the view.
  const auto swatch = [&]() -> std::optional<fw::Color> {
    const auto origin = x.ClientOrigin(std::stoul(id));
    const std::string geometry = x.Run("xdotool getwindowgeometry --shell " + id).out;
    const size_t at = geometry.find("HEIGHT=");
    auto shot = x.Screenshot();
    if (origin.x < 0 || at == std::string::npos || !shot) return std::nullopt;
    const int sx = origin.x + 24, sy = origin.y + std::stoi(geometry.substr(at + 7)) - 250 + 225;
    if (sx >= shot->Width() || sy >= shot->Height()) return std::nullopt;
    return shot->PixelAt(sx, sy);
  };
  for (int move = 0; move < 3; ++move) x.Run("xdotool mousemove " + std::to_string(200 + 10 * move) + " 300");
  EXPECT_TRUE(e2e::WaitFor([&] { return swatch() == screen; }, 30000)) << program.Log();

  EXPECT_EQ(program.Quit(), 0) << program.Log();
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(dir)) after.push_back(entry.path().filename());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "the current folder holds nothing new";
  const std::string log = program.Log();
  EXPECT_EQ(LineCount(log), 1u) << log;
  EXPECT_EQ(log.rfind("tintbeacon: work folder " + blocked.string() + " is not a folder the user owns", 0), 0u) << log;
  EXPECT_EQ(ReadText(blocked / "capture-square"), "root's");
  // The folder that stood in is gone with the program; the settings are saved.
  for (const auto& entry : fs::directory_iterator(runtime))
    EXPECT_EQ(entry.path().filename().string().rfind("org.tintbeacon.Tintbeacon.work-", 0), std::string::npos)
        << entry.path();
  EXPECT_EQ(program.PrefLines().size(), 9u);
}

}  // namespace
