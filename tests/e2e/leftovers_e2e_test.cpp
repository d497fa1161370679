// However the program ends, nothing it started goes on running and no
// folder of its own stays: the commands it runs are stand-ins that start a
// helper in a process group of their own and then take their time (or
// never end); nor does Qt start a session bus that outlives it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Program.h"
#include "Xvfb.h"

namespace {

namespace fs = std::filesystem;
using e2e::WaitFor;

constexpr int kScreenW = 800, kScreenH = 600;

std::vector<std::string> Prefs(bool speech) {
  return {"en", "Black", "0", std::to_string(kScreenH), std::to_string(kScreenW), "100", "100", "RGB",
          speech ? "1" : "0"};
}

// Replaces tool with a script that lists its own pid and its helper's in
// pids, then runs for seconds.
void SlowTool(const std::string& tools, const std::string& tool, const std::string& pids, int seconds) {
  const std::string path = tools + "/" + tool;
  fs::remove(path);
  std::ofstream(path) << "#!/bin/sh\n"
                      << "setsid sleep 120 &\n"
                      << "echo \"$$ $!\" >> '" << pids << "'\n"
                      << "sleep " << seconds << "\n";
  chmod(path.c_str(), 0755);
}

std::vector<std::string> Pids(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> pids;
  for (std::string pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// Gone, or a zombie that init is about to reap.
bool Gone(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');
  return stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0);
}

bool AllGone(const std::vector<std::string>& pids) {
  for (const std::string& pid : pids)
    if (!Gone(pid)) return false;
  return true;
}

enum class Quit { CtrlQ, WindowClose, Signal };

struct QuitWay {
  const char* name;
  Quit way;
  int signal;  // for Quit::Signal
};

void PrintTo(const QuitWay& q, std::ostream* out) { *out << q.name; }

class QuitWhileSpeechHangs : public ::testing::TestWithParam<QuitWay> {};

// Speech that never ends (a sound system that stalls) must not hold up a
// quit: the program ends soon after it is asked to, writes its settings
// and leaves nothing of say running.
TEST_P(QuitWhileSpeechHangs, EndsSoonWithTheSettingsWrittenAndNothingLeft) {
  e2e::XvfbServer x(kScreenW, kScreenH);
  e2e::Program program(x);
  const std::string pids = program.Dir() / "pids";
  SlowTool(program.CopyBinFolder(), "say", pids, 600);
  // An empty notation line is written back as RGB: the written file shows.
  std::vector<std::string> prefs = Prefs(true);
  prefs[7] = "";
  program.WritePrefs(prefs);
  program.Start();
  const std::string id = program.WaitForWindow();
  ASSERT_FALSE(id.empty()) << program.Log();
  ASSERT_TRUE(WaitFor([&] { return Pids(pids).size() >= 2; }, 30000)) << program.Log();
  const auto asked = std::chrono::steady_clock::now();
  switch (GetParam().way) {
    case Quit::CtrlQ:
      program.Keys("ctrl+q");
      break;
    case Quit::WindowClose:
      x.SendDeleteWindow(std::stoul(id));
      break;
    case Quit::Signal:
      kill(program.Proc().Pid(), GetParam().signal);
      break;
  }
  EXPECT_EQ(program.Proc().Wait(30000), 0) << program.Log();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
  // say's time limit is 10 s; well under it, with room for a loaded machine.
  EXPECT_LT(took.count(), 3000);
  const std::vector<std::string> lines = program.PrefLines();
  ASSERT_EQ(lines.size(), 9u) << program.Log();
  EXPECT_EQ(lines[7], "RGB");
  const std::vector<std::string> started = Pids(pids);
  EXPECT_TRUE(WaitFor([&] { return AllGone(started); }, 3000)) << pids;
  EXPECT_TRUE(fs::is_empty(program.Dir() / "runtime/org.tintbeacon.Tintbeacon.work"));
}

INSTANTIATE_TEST_SUITE_P(Ends, QuitWhileSpeechHangs,
                         ::testing::Values(QuitWay{"CtrlQ", Quit::CtrlQ, 0},
                                           QuitWay{"WindowClose", Quit::WindowClose, 0},
                                           QuitWay{"SIGTERM", Quit::Signal, SIGTERM},
                                           QuitWay{"SIGHUP", Quit::Signal, SIGHUP},
                                           QuitWay{"SIGINT", Quit::Signal, SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The processes whose environment names display, not yet gone.
std::set<std::string> OnDisplay(const std::string& display) {
  std::set<std::string> found;
  const std::string entry = "DISPLAY=" + display;
  for (const auto& proc : fs::directory_iterator("/proc")) {
    const std::string pid = proc.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(proc.path() / "environ");
    for (std::string var; std::getline(in, var, '\0');)
      if (var == entry && !Gone(pid)) found.insert(pid);
  }
  return found;
}

// Without a session bus, Qt would start one (dbus-launch, dbus-daemon) that
// stays after the program.
TEST(LeftoversE2E, WithoutASessionBusNoneIsStartedOrLeft) {
  e2e::XvfbServer x(kScreenW, kScreenH);
  e2e::Program program(x);
  program.WritePrefs(Prefs(false));
  const std::set<std::string> before = OnDisplay(x.display());
  program.Start({"DBUS_SESSION_BUS_ADDRESS"});
  ASSERT_FALSE(program.WaitForWindow().empty()) << program.Log();
  ASSERT_EQ(program.Quit(), 0) << program.Log();
  std::vector<std::string> left;
  for (const std::string& pid : OnDisplay(x.display()))
    if (!before.count(pid)) {
      std::ifstream in("/proc/" + pid + "/cmdline");
      std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::replace(command.begin(), command.end(), '\0', ' ');
      left.push_back(pid + " " + command);
    }
  EXPECT_EQ(left, std::vector<std::string>{});
}

enum class End { DisplayLost, WindowKilled };

struct AbruptEnd {
  const char* name;
  End end;
  bool runtimeDir;  // XDG_RUNTIME_DIR given
};

void PrintTo(const AbruptEnd& c, std::ostream* out) { *out << c.name; }

class AbruptEndE2E : public ::testing::TestWithParam<AbruptEnd> {};

// A slow say is under way when the display goes (or another client kills
// the program's connection): the program ends with its settings written,
// and takes what it started and its folders with it.
TEST_P(AbruptEndE2E, LeavesNoChildAndNoFolder) {
  e2e::XvfbServer x(kScreenW, kScreenH);
  e2e::Program program(x);
  const std::string pids = program.Dir() / "pids", tools = program.CopyBinFolder();
  SlowTool(tools, "say", pids, 60);
  program.WritePrefs(Prefs(true));
  program.Start(GetParam().runtimeDir ? e2e::EnvChanges{} : e2e::EnvChanges{"XDG_RUNTIME_DIR"});
  const std::string id = program.WaitForWindow();
  ASSERT_FALSE(id.empty()) << program.Log();
  ASSERT_TRUE(WaitFor([&] { return Pids(pids).size() >= 2; }, 30000)) << program.Log();
  if (GetParam().end == End::DisplayLost)
    x.Kill();
  else
    x.Run("xdotool windowkill " + id);
  const int status = program.Proc().Wait(20000);
  EXPECT_GE(status, 0) << "still running";
  EXPECT_LT(status, 128) << program.Log();
  const std::vector<std::string> started = Pids(pids);
  EXPECT_TRUE(WaitFor([&] { return AllGone(started); }, 3000)) << program.Log();
  EXPECT_EQ(program.PrefLines().size(), 9u) << program.Log();
  EXPECT_TRUE(fs::is_empty(program.Dir() / "tmp")) << program.Log();
  if (GetParam().runtimeDir) {
    EXPECT_TRUE(fs::is_empty(program.Dir() / "runtime/org.tintbeacon.Tintbeacon.work"));
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, AbruptEndE2E,
                         ::testing::Values(AbruptEnd{"DisplayLost", End::DisplayLost, true},
                                           AbruptEnd{"DisplayLostNoRuntimeDir", End::DisplayLost, false},
                                           AbruptEnd{"WindowKilled", End::WindowKilled, true},
                                           AbruptEnd{"WindowKilledNoRuntimeDir", End::WindowKilled, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
