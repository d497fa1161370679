// Captures that fail keep the last good view, are said once and not retried
// while the pointer stands still; a work folder with shell characters in its
// path runs the capture and nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "framework/ProgramName.h"
#include "support/ClaimedSizePng.h"
#include "tests/picker/PickerFixture.h"

namespace picker_test {
namespace {

struct FailureCase {
  const char* what;
  const char* tool;    // the stand-in's body; nullptr: no screencapture at all
  const char* report;  // what the report on stderr says
};

const FailureCase kFailures[] = {
    {"screencapture missing", nullptr, "wrote no file"},
    {"writes nothing and says why", "echo 'screencapture: no display' >&2; exit 1", "screencapture: no display"},
    {"writes an empty file", ": > \"$last\"", "refused: "},
    {"writes a file that is not a PNG", "echo 'not a picture' > \"$last\"", "not a PNG file"},
    {"writes a truncated PNG", "head -c 120 \"$SOURCE\" > \"$last\"", "refused: "},
    {"writes a picture larger than the rectangle", "cp \"$SOURCE.big\" \"$last\"",
     "102 x 101 pixels, more than the 101 x 101 expected"},
    {"writes a header claiming 8192 x 8192", "cp \"$SOURCE.huge\" \"$last\"",
     "8192 x 8192 pixels, more than the 101 x 101 expected"},
    {"hangs", "exec sleep 30", "did not end in time"},
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

using CaptureFailure = PickerTest;

// Each case runs on a freshly reset fixture, so runs and work files start from none. A good
// capture is taken first at (300, 200), and its view, swatch, texts and file bytes are kept as the
// baseline. The failing tool then must leave all of them untouched while the pointer moves twice
// and then stays still.
TEST_F(CaptureFailure, KeepsTheLastGoodCaptureSaysSoOnceAndWaitsForThePointer) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.what);
    // The reset runs at the top of each pass, so counts such as Runs().size() only hold what this
    // case did.
    TearDown();
    SetUp();
    // These are written after the reset because the oversized cases' bodies copy "$SOURCE.big" and
    // "$SOURCE.huge" as their capture.
    Pattern(102, 101)->Save(SourcePath() + ".big");
    // This PNG's header claims 8192 x 8192, and the report must quote that claimed size against
    // the expected 101 x 101.
    std::ofstream(SourcePath() + ".huge", std::ios::binary) << testfiles::ClaimedSizePng(8192, 8192);
    // The caption is turned on so the LocLabel check below can show that the position was stored
    // even though the captures failed.
    app_->SelectedMouseLoc = true;
    UseCapture(Pattern(101, 101));
    TickAt(300, 200);
    const auto view = View();
    const fw::Color swatch = window_->CurrentColorRect()->FillColor;
    const std::string value = window_->ColorLabel()->Text, name = window_->NameLabel()->Text;
    // The good capture's bytes are kept to prove that nothing the failing tool writes ever
    // replaces them.
    const std::string lastCapture = ReadFile(WorkPath() + "/" + CaptureFileName);

    // A different pattern is set so that a working capture would visibly change the view. Then the
    // tool is replaced by the case's failing body, or removed when the case has none.
    UseCapture(Pattern(101, 101, 0xC0));
    if (c.tool)
      WriteTool(c.tool);
    else
      RemoveTool();
    // Stderr is captured from here through the still ticks, so the one-report count covers both
    // moves and all twenty ticks.
    testing::internal::CaptureStderr();
    // With the tool removed no run is recorded, so each move adds zero runs. Otherwise each move
    // runs the tool once.
    const size_t runsBefore = Runs().size(), triedEachMove = c.tool ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    // The hang case sleeps 30 s, so the two-second bound shows the tool is stopped rather than
    // waited out.
    TickAt(400, 250);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "a hung tool is stopped";
    EXPECT_EQ(Runs().size(), runsBefore + triedEachMove) << "the moved pointer is captured";
    // A second move, 10 points on, must try again: an earlier failure does not block a capture at
    // a new position.
    TickAt(410, 250);
    const size_t runs = Runs().size();
    EXPECT_EQ(runs, runsBefore + 2 * triedEachMove) << "a failure is tried again once the pointer moves";
    // Twenty ticks with the pointer still must run nothing and must not repeat the report.
    for (int i = 0; i < 20; ++i) Tick();
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_EQ(Runs().size(), runs) << "a still pointer is not captured again";
    EXPECT_EQ(View(), view);
    EXPECT_EQ(window_->CurrentColorRect()->FillColor, swatch);
    EXPECT_EQ(window_->ColorLabel()->Text, value);
    EXPECT_EQ(window_->NameLabel()->Text, name);
    // Whatever the failing tool wrote (empty, not a PNG, truncated, oversized) must be gone,
    // leaving only the kept capture file.
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{CaptureFileName}) << "only the last good capture stays";
    EXPECT_EQ(ReadFile(WorkPath() + "/" + CaptureFileName), lastCapture);
    EXPECT_EQ(window_->LocLabel()->Text, "(410, 250)") << "the position was stored before the capture";
    // The report must say "screen capture failed" once across two failed moves and twenty still
    // ticks, with no "unhandled" text, at most three lines, and the case's own reason.
    EXPECT_EQ(Count(report, "screen capture failed"), 1u) << report;
    EXPECT_EQ(Count(report, "unhandled"), 0u) << report;
    EXPECT_LE(Count(report, "\n"), 3u) << report;
    EXPECT_NE(report.find(c.report), std::string::npos) << report;

    // A working tool at a new position must replace the kept view. View pixel (100, 100) is the
    // pointer's pixel, which is capture pixel (50, 50) in a 101 x 101 grab.
    auto fixed = Pattern(101, 101, 0xC0);
    UseCapture(fixed);
    TickAt(420, 250);
    EXPECT_NE(View(), view) << "the moved pointer is captured once the tool works";
    EXPECT_EQ(View()->PixelAt(100, 100), fixed->PixelAt(50, 50));
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{CaptureFileName});
  }
}

// The command line is judged by the file it leaves: a tool that writes its
// picture and then fails is taken at its word in the file.
TEST_F(CaptureFailure, AStatusOtherThanZeroDoesNotSpoilAGoodCapture) {
  // This distinct pattern is saved as the source that the tool's cp copies into "$last".
  auto capture = Pattern(101, 101, 0x77);
  capture->Save(SourcePath());
  WriteTool("cp \"$SOURCE\" \"$last\"; echo 'screencapture: a warning' >&2; exit 3");
  testing::internal::CaptureStderr();
  TickAt(300, 200);
  const std::string report = testing::internal::GetCapturedStderr();
  // The view must exist and show the copied picture despite exit status 3.
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->PixelAt(100, 100), capture->PixelAt(50, 50));
  EXPECT_EQ(report.find("screen capture failed"), std::string::npos) << report;
  // The tool's own warning reaches stderr while no failure is reported.
  EXPECT_NE(report.find("screencapture: a warning"), std::string::npos) << report;
  ASSERT_EQ(Runs().size(), 1u);
  // A run record is the working folder, a bar, then the arguments. At (300, 200) and scale 1 the
  // 101 x 101 rectangle starts 50 points up and left, which gives -R 250,150,101,101.
  EXPECT_EQ(Runs()[0], WorkPath() + "|-R 250,150,101,101") << "nothing is added to the command line";
}

// With no earlier good capture there is nothing to keep: the view stays null, the value label
// empty and the work folder empty. The pointer's x is still stored.
TEST_F(CaptureFailure, FirstCaptureThatFailsLeavesTheViewEmpty) {
  WriteTool("exit 1");
  testing::internal::CaptureStderr();
  TickAt(300, 200);
  // This extra still tick must neither run the tool again nor report a second time.
  Tick();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(report, "screen capture failed"), 1u) << report;
  EXPECT_EQ(Count(report, "unhandled"), 0u) << report;
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(window_->ColorLabel()->Text, "");
  EXPECT_EQ(window_->MouseX, 300);
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_TRUE(WorkFiles().empty());
}

// A capture larger than the rectangle is refused; one that fits the
// display's scale is taken.
TEST_F(CaptureFailure, TheSizeLimitFollowsTheDisplayScale) {
  // At scale 2 the 101-point rectangle is 202 device pixels, so a 202 x 202 capture is accepted.
  // Its pixel (100, 100) is sampled.
  backend_->SetScaleFactor(2.0);
  auto capture = Pattern(202, 202);
  UseCapture(capture);
  TickAt(300, 200);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(window_->CurrentColorRect()->FillColor, capture->PixelAt(100, 100));

  // One column more than 202 is refused, and the report names both the received and the expected
  // size.
  UseCapture(Pattern(203, 202));
  testing::internal::CaptureStderr();
  TickAt(310, 200);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("203 x 202 pixels, more than the 202 x 202 expected"),
            std::string::npos);
}

// Something in the work folder's place that is no folder of the user's (a
// file, a link to a folder elsewhere, another user's folder, as an earlier
// run as root leaves): said once, left as it is, and every capture goes
// into a private folder of the program's own beside it, so the view still
// updates.
TEST_F(CaptureFailure, AWorkFolderThatIsNotTheUsersIsReplacedAndSaidOnce) {
  // Each case builds something in the work folder's place. Its why text is the reason the one-line
  // message must give.
  struct Case {
    const char* what;
    std::function<void(const std::string& work, const std::string& elsewhere)> make;
    const char* why;
  } cases[] = {
      {"a file", [](const std::string& work, const std::string&) { std::ofstream(work) << "in the way"; },
       "is not a folder"},
      {"a link to a folder elsewhere",
       [](const std::string& work, const std::string& elsewhere) { fs::create_directory_symlink(elsewhere, work); },
       "is a link"},
      {"another user's folder",
       [](const std::string& work, const std::string&) {
         // The folder is created with mode 0700 and then given to another owner, which chown
         // allows only when the test runs as root.
         fs::create_directory(work);
         ::chmod(work.c_str(), 0700);
         ASSERT_EQ(::chown(work.c_str(), 65534, 65534), 0);
       },
       "is not a folder the user owns and may enter and write in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without root the chown above cannot succeed, so that case is skipped before any reset.
    if (::geteuid() != 0 && std::string(c.what) == "another user's folder") continue;  // only root gives it away
    TearDown();
    SetUp();
    // This is the link's target. It must stay empty, showing that no capture was written through
    // the link.
    const std::string elsewhere = root_ + "/elsewhere";
    fs::create_directory(elsewhere);
    c.make(WorkPath(), elsewhere);

    // Two moves are made so that both captures can be checked to use the replacement folder while
    // the message appears only once.
    testing::internal::CaptureStderr();
    TickAt(300, 200);
    ASSERT_NE(View(), nullptr);
    TickAt(310, 200);
    const std::string err = testing::internal::GetCapturedStderr();

    // The whole of stderr must be this prefix, the replacement path and " instead" plus a newline,
    // so exactly one line is printed.
    const std::string said = fw::ProgramName() + ": work folder " + WorkPath() + " " +
                             c.why + "; working in ";
    ASSERT_EQ(err.rfind(said, 0), 0u) << err;
    // The replacement path is read from the end of the prefix up to the next space.
    const std::string standIn = err.substr(said.size(), err.find(' ', said.size()) - said.size());
    EXPECT_EQ(err, said + standIn + " instead\n");
    // The replacement must sit directly in runtime_, and its name must begin with AppIdentifier
    // followed by ".work-".
    EXPECT_EQ(fs::path(standIn).parent_path(), runtime_);
    EXPECT_EQ(fs::path(standIn).filename().string().rfind(std::string(AppIdentifier) + ".work-", 0), 0u);
    // lstat is used so that a link would show as a link. The replacement must be a real folder
    // with mode exactly 0700, owned by the effective user.
    struct stat st {};
    ASSERT_EQ(::lstat(standIn.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // The part of each run record before the bar is the folder that capture ran in, and both must
    // be the replacement.
    const std::vector<std::string> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    for (const std::string& run : runs) EXPECT_EQ(run.substr(0, run.find('|')), standIn);
    EXPECT_TRUE(fs::exists(standIn + "/" + CaptureFileName));
    // What is in the way is left as it is.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // symlink_status classifies a link as a link rather than as its target folder. The final
    // branch is therefore the link case, whose target must be unchanged.
    const fs::file_status inTheWay = fs::symlink_status(WorkPath());
    if (fs::is_regular_file(inTheWay)) {
      EXPECT_EQ(ReadFile(WorkPath()), "in the way");
    } else if (fs::is_directory(inTheWay)) {
      EXPECT_TRUE(fs::is_empty(WorkPath()));
    } else {
      EXPECT_EQ(fs::read_symlink(WorkPath()), elsewhere);
    }
  }
}

TEST_F(CaptureFailure, ATmpdirThatCannotHoldAFolderStillCaptures) {
  unsetenv("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR unset, TMPDIR here names the tool file. The run record must then begin
  // with /tmp/.
  setenv("TMPDIR", (root_ + "/tools/screencapture").c_str(), 1);  // a file: no folder can be made there
  testing::internal::CaptureStderr();
  TickAt(300, 200);
  const std::string report = testing::internal::GetCapturedStderr();
  // TMPDIR is restored before the assertions, so an ASSERT that returns early cannot leave it set.
  unsetenv("TMPDIR");
  EXPECT_NE(View(), nullptr);
  EXPECT_EQ(Count(report, "unhandled"), 0u) << report;
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(Runs()[0].rfind("/tmp/", 0), 0u) << "the capture runs in a folder under /tmp";
  fw::SpecialFolder::RemoveOwnFolders();
}

TEST_F(CaptureFailure, ShellCharactersInTheWorkFolderPathRunOnlyTheCapture) {
  // The name holds spaces, both quote kinds, $HOME, semicolons and backticks. If any of them
  // reached a shell unquoted, touch would create injected or ticked in one of the folders checked
  // below.
  const std::string odd = root_ + "/run dir 'q' \"dq\" $HOME ; touch injected ; `touch ticked` x";
  SetRuntimeFolder(odd);
  auto capture = Pattern(101, 101);
  UseCapture(capture);
  const auto before = std::filesystem::current_path();

  TickAt(300, 200);

  ASSERT_EQ(Runs().size(), 1u);
  // The run record shows the whole odd path as the folder and the usual arguments, so the path
  // reached the tool intact.
  EXPECT_EQ(Runs()[0], WorkPath() + "|-R 250,150,101,101");
  EXPECT_EQ(View()->PixelAt(100, 100), capture->PixelAt(50, 50));
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{CaptureFileName});
  // These are the places a stray touch could land: the test's current folder, root_, the odd
  // folder and the work folder.
  for (const std::string& folder : {before.string(), root_, odd, WorkPath()}) {
    EXPECT_FALSE(std::filesystem::exists(folder + "/injected")) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder + "/ticked")) << folder;
  }
}

}  // namespace
}  // namespace picker_test
