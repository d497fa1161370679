/*
 * Checks how DiagnosticLog thins out repeated and numerous reports and how Diagnose writes them to
 * stderr. The fixture gives the log a sink that collects every line it emits, and it reports at
 * whole seconds of a clock the test controls, so a minute is crossed exactly. The Diagnose tests
 * go through the process-wide path instead, which keeps what it held back between calls, so
 * SaidAsProbe clears that state and sets a fixed program name before capturing stderr.
 */
#include "Diagnostics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "ProgramName.h"

namespace {

using Clock = fw::DiagnosticLog::Clock;
using std::chrono::seconds;

class DiagnosticLogTest : public ::testing::Test {
 protected:
  void Say(const std::string& text, int atSecond) { log.Report(text, Clock::time_point() + seconds(atSecond)); }

  std::vector<std::string> lines;
  fw::DiagnosticLog log{[this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(DiagnosticLogTest, AReasonIsSaidOnceThenOnceAMinuteWithTheCountHeldBack) {
  // One report a second for 150 seconds: the first is said at second 0, the reports at 60 and 120
  // are each said with the 59 held back before them, and the 29 after 120 are still held when the
  // loop ends.
  for (int second = 0; second < 150; ++second) Say("capture failed: no file 350,200,101,101", second);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "capture failed: no file 350,200,101,101",
                       "capture failed: no file 350,200,101,101 (59 more times in the last minute)",
                       "capture failed: no file 350,200,101,101 (59 more times in the last minute)",
                   }));
}

// The line after a minute counts exactly what was held back, a single
// repeat included, and counts nothing when nothing was.
TEST_F(DiagnosticLogTest, TheLineAfterAMinuteCountsEveryRepeatHeldBack) {
  const struct {
    int repeats;
    const char* after;
  } cases[] = {
      {0, "disk full"},
      {1, "disk full (1 more times in the last minute)"},
      {2, "disk full (2 more times in the last minute)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repeats);
    lines.clear();
    // A fresh log for each case, so the previous case's reports do not hold back the first "disk
    // full" here.
    log = fw::DiagnosticLog([this](const std::string& line) { lines.push_back(line); });
    Say("disk full", 0);
    for (int i = 1; i <= c.repeats; ++i) Say("disk full", i);
    Say("disk full", 61);
    EXPECT_EQ(lines, (std::vector<std::string>{"disk full", c.after}));
  }
}

TEST_F(DiagnosticLogTest, NumbersDoNotMakeAReasonDistinctWordsDo) {
  Say("capture 350,200,101,101 refused: not a PNG file", 0);
  // Differs from the line above only in its numbers, so it is the same reason and is held back;
  // the next line has different words and is said.
  Say("capture 360,210,101,101 refused: not a PNG file", 1);
  Say("capture 360,210,101,101 refused: 8192 x 8192 pixels", 2);
  Say("capture 370,210,101,101 refused: 4096 x 4096 pixels", 3);
  Say("cannot open: No such file or directory", 4);
  Say("cannot open: Permission denied", 5);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "capture 350,200,101,101 refused: not a PNG file",
                       "capture 360,210,101,101 refused: 8192 x 8192 pixels",
                       "cannot open: No such file or directory",
                       "cannot open: Permission denied",
                   }));
}

TEST_F(DiagnosticLogTest, ManyDistinctReasonsAreCappedAMinute) {
  const std::string words[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
  for (int i = 0; i < 100; ++i) Say("reason " + words[i % 5] + words[i / 5 % 5] + words[i / 25], i / 10);
  ASSERT_EQ(lines.size(), size_t(fw::DiagnosticLog::kLinesPerInterval));
  Say("a new reason", 61);
  ASSERT_EQ(lines.size(), size_t(fw::DiagnosticLog::kLinesPerInterval) + 2);
  // With 100 distinct reasons and 80 of them held back, the cap works out to 20 lines a minute;
  // the count line comes before the new reason that opens the next minute.
  EXPECT_EQ(lines[lines.size() - 2], "80 more diagnostics held back in the last minute");
  EXPECT_EQ(lines.back(), "a new reason");
}

// What say writes on stderr, under the program name "probe".
std::string SaidAsProbe(const std::function<void()>& say) {
  const std::string executable = fw::ProgramName();
  fw::SetProgramName("probe");
  // Clears what earlier tests left held back, so a reason they already said still comes out here.
  fw::ResetDiagnostics();
  testing::internal::CaptureStderr();
  say();
  const std::string said = testing::internal::GetCapturedStderr();
  fw::SetProgramName(executable);
  return said;
}

// The name is the one the program hands over, not its executable's.
TEST(Diagnose, WritesOneLineWithTheProgramsNameAndTheSystemsWords) {
  EXPECT_EQ(SaidAsProbe([] {
              // Ten identical failures in a row give one line: Diagnose holds back repeats as the
              // log does.
              for (int i = 0; i < 10; ++i) fw::Diagnose("cannot open /x: " + fw::ErrorText(ENOENT));
            }),
            "probe: cannot open /x: No such file or directory\n");
}

// A library's message may hold several lines: each carries the name.
TEST(Diagnose, PrefixesEveryLineOfAText) {
  // The empty line and the trailing newline produce no line of their own.
  EXPECT_EQ(SaidAsProbe([] { fw::Diagnose("cannot start\n\nthe platforms are: a, b\n"); }),
            "probe: cannot start\nprobe: the platforms are: a, b\n");
}

}  // namespace
