/*
 * Exercises FolderItem's handling of names, links, listing, deleting, making folders, moving and
 * shell quoting on real files, then SpecialFolder's choice of a temporary and a settings folder
 * from the environment. Most tests build a small tree in a ScratchFolder and check the result with
 * std::filesystem or lstat, which do not follow links, so a call that followed one would show.
 * Failures are read either as error numbers through ErrnoOf or as IOException text. The
 * TemporaryFolder fixture points TMPDIR into the scratch folder and resets diagnostics, so each
 * test gets its own folder and its own once-said messages.
 */
#include "FolderItem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "Diagnostics.h"
#include "ErrnoOf.h"
#include "Exceptions.h"
#include "ScratchFolder.h"
#include "Shell.h"

namespace fs = std::filesystem;
using fw::FolderItem;
using fwtest::ErrnoOf;
using fwtest::ScratchFolder;

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  // lstat reports the link itself, not its target, and on failure the zeroed stat gives 0; the
  // mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
  return st.st_mode & 07777;
}

}  // namespace

TEST(FolderItemChild, RefusesNamesThatLeaveTheFolder) {
  FolderItem folder("/tmp/x");
  // The last name is built with an explicit length so its NUL byte stays in the string instead of
  // ending it.
  for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                  std::string("/"), std::string("../etc"), std::string("a\0b", 3)})
    EXPECT_EQ(folder.Child(name), nullptr) << "name: " << name;
}

TEST(FolderItemChild, TakesAnyOtherNameAsOneEntry) {
  for (const char* name : {"a", "...", ".hidden", "with space", "it's", "$(x)", "色"}) {
    auto child = FolderItem("/tmp/x").Child(name);
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->NativePath(), std::string("/tmp/x/") + name);
    EXPECT_EQ(child->Name(), name);
  }
  // A trailing slash on the folder is not doubled when a child is appended.
  EXPECT_EQ(FolderItem("/tmp/x/").Child("a")->NativePath(), "/tmp/x/a");
}

TEST(FolderItemKinds, LinksAreTakenAsThemselves) {
  ScratchFolder s;
  fs::create_directory(s / "folder");
  fwtest::WriteFile(s / "file", "x");
  fs::create_directory_symlink(s / "folder", s / "link-to-folder");
  fs::create_symlink(s / "file", s / "link-to-file");
  fs::create_symlink(s / "gone", s / "dangling");
  // A dangling link counts as existing and a link to a folder is not a directory: every check
  // looks at the entry itself, not at what it points to.
  struct Case {
    const char* name;
    bool exists, directory, alias;
  } cases[] = {
      {"file", true, false, false},          {"folder", true, true, false},
      {"link-to-folder", true, false, true}, {"link-to-file", true, false, true},
      {"dangling", true, false, true},       {"missing", false, false, false},
  };
  for (const auto& c : cases) {
    FolderItem item(s / c.name);
    EXPECT_EQ(item.Exists(), c.exists) << c.name;
    EXPECT_EQ(item.Directory(), c.directory) << c.name;
    EXPECT_EQ(item.Alias(), c.alias) << c.name;
  }
}

TEST(FolderItemEntries, TrueItemGoesInNameOrderAndEndsWithNil) {
  ScratchFolder s;
  for (const char* name : {"b", "a", "C", "10", "2"}) fwtest::WriteFile(s / name, "");
  fs::create_directory(s / "d");
  fs::create_symlink(s / "nowhere", s / "e");
  FolderItem folder(s.Path());
  // Byte order, not numeric or case-folded: "10" before "2", uppercase before lowercase; the
  // folder "d" and the dangling link "e" are listed like the files.
  std::vector<std::string> expected = {"10", "2", "C", "a", "b", "d", "e"};
  ASSERT_EQ(folder.Count(), 7);
  // TrueItem counts from 1; 0, negatives and anything past Count give nullptr.
  for (int i = 1; i <= 7; ++i) {
    auto item = folder.TrueItem(i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->Name(), expected[i - 1]);
  }
  EXPECT_EQ(folder.TrueItem(0), nullptr);
  EXPECT_EQ(folder.TrueItem(-1), nullptr);
  EXPECT_EQ(folder.TrueItem(8), nullptr);
}

TEST(FolderItemEntries, CountIsZeroForWhatIsNotARealFolder) {
  ScratchFolder s;
  fs::create_directory(s / "full");
  fwtest::WriteFile(s / "full/x", "");
  fwtest::WriteFile(s / "file", "");
  fs::create_directory_symlink(s / "full", s / "link");
  // A link to a non-empty folder lists nothing, just as a file or a missing path does.
  for (const char* name : {"file", "link", "missing"}) {
    EXPECT_EQ(FolderItem(s / name).Count(), 0) << name;
    EXPECT_EQ(FolderItem(s / name).TrueItem(1), nullptr) << name;
  }
}

TEST(FolderItemDelete, RemovesALinkNeverWhatItPointsAt) {
  ScratchFolder s;
  fs::create_directory(s / "kept");
  fwtest::WriteFile(s / "kept/precious", "data");
  fs::create_directory_symlink(s / "kept", s / "link");
  // Deleting the link must leave the folder it names, and the file inside it, untouched.
  FolderItem(s / "link").Delete();
  EXPECT_FALSE(fs::exists(fs::symlink_status(s / "link")));
  EXPECT_EQ(fwtest::ReadFile(s / "kept/precious"), "data");

  fs::create_symlink(s / "gone", s / "dangling");
  FolderItem(s / "dangling").Delete();
  EXPECT_FALSE(fs::exists(fs::symlink_status(s / "dangling")));
}

TEST(FolderItemDelete, RemovesFilesAndEmptyFoldersOnly) {
  ScratchFolder s;
  fwtest::WriteFile(s / "file", "");
  fs::create_directory(s / "empty");
  fs::create_directory(s / "full");
  fwtest::WriteFile(s / "full/x", "");
  FolderItem(s / "file").Delete();
  FolderItem(s / "empty").Delete();
  EXPECT_FALSE(fs::exists(s / "file"));
  EXPECT_FALSE(fs::exists(s / "empty"));
  // A folder is never emptied first: with an entry inside, the call fails with ENOTEMPTY and the
  // entry stays.
  EXPECT_EQ(ErrnoOf([&] { FolderItem(s / "full").Delete(); }), ENOTEMPTY);
  EXPECT_TRUE(fs::exists(s / "full/x"));
  EXPECT_EQ(ErrnoOf([&] { FolderItem(s / "missing").Delete(); }), ENOENT);
}

TEST(FolderItemCreate, MakesAPrivateFolderAndReportsFailures) {
  ScratchFolder s;
  FolderItem(s / "new").CreateAsFolder();
  EXPECT_TRUE(FolderItem(s / "new").Directory());
  EXPECT_EQ(ModeOf(s / "new"), 0700u);
  // Making it again fails with EEXIST, and a missing parent fails with ENOENT: CreateAsFolder
  // makes one level only.
  EXPECT_EQ(ErrnoOf([&] { FolderItem(s / "new").CreateAsFolder(); }), EEXIST);
  EXPECT_EQ(ErrnoOf([&] { FolderItem(s / "no/such").CreateAsFolder(); }), ENOENT);
}

// A settings folder under an XDG_CONFIG_HOME not made yet: every missing
// folder on the way is made private; those that exist, or a link to one, are
// left as they are.
TEST(FolderItemCreate, MakesMissingParentsPrivateAndLeavesTheRest) {
  ScratchFolder s;
  fs::create_directory(s / "shared");
  ::chmod((s / "shared").c_str(), 0755);
  fs::create_directory(s / "real");
  fs::create_directory_symlink(s / "real", s / "link");
  fwtest::WriteFile(s / "file", "");

  // The trailing slash is accepted, and three levels are made below the existing shared folder.
  FolderItem(s / "shared/config-new/sub/prefs/").CreateAsFolderAndParents();
  // Goes through the link into real, where prefs is made; the link itself stays a link, as checked
  // below.
  FolderItem(s / "link/prefs").CreateAsFolderAndParents();
  FolderItem(s / "link/prefs").CreateAsFolderAndParents();  // there already: nothing to do

  // The existing parent keeps its 0755; only folders made by these calls get 0700.
  EXPECT_EQ(ModeOf(s / "shared"), 0755u);
  for (const char* made : {"shared/config-new", "shared/config-new/sub", "shared/config-new/sub/prefs", "real/prefs"}) {
    EXPECT_TRUE(FolderItem(s / made).Directory()) << made;
    EXPECT_EQ(ModeOf(s / made), 0700u) << made;
  }
  EXPECT_TRUE(FolderItem(s / "link").Alias());
  // A file in the way: the folder that cannot be made is named.
  for (const char* blocked : {"file", "file/prefs"}) {
    try {
      FolderItem(s / blocked).CreateAsFolderAndParents();
      ADD_FAILURE() << blocked << ": no exception";
    } catch (const fw::IOException& e) {
      // Whether the file is the target or one of its parents, the message names the file and
      // carries the system's error text and number.
      EXPECT_EQ(std::string(e.what()), "cannot create folder " + (s / "file") + ": File exists (17)") << blocked;
    }
  }
}

TEST(FolderItemMove, TheFileTakesTheDestinationsPlace) {
  ScratchFolder s;
  fwtest::WriteFile(s / "0,0,101,101", "picture");
  FolderItem(s / "0,0,101,101").MoveFileTo(FolderItem(s / "capture-square"));
  EXPECT_FALSE(fs::exists(s / "0,0,101,101"));
  EXPECT_EQ(fwtest::ReadFile(s / "capture-square"), "picture");
  EXPECT_EQ(ErrnoOf([&] { FolderItem(s / "missing").MoveFileTo(FolderItem(s / "x")); }), ENOENT);
}

// Each name is created under the scratch folder and entered with
// "cd <ShellPath>; pwd": the shell must land in exactly that folder, and
// nothing in the name may run (it would touch "pwned" in the scratch folder).
TEST(FolderItemShellPath, NastyPathsAreOneWordThatRunsNothing) {
  ScratchFolder s;
  const std::vector<std::string> names = {
      "with space",      "it's",          "two''quotes", "a\"b",         "$(touch pwned)", "`touch pwned`",
      "a;touch pwned",   "a&&touch pwned", "$HOME",      "back\\slash",   "new\nline",      "*",
      "'; touch pwned '", "a|touch pwned", "tab\there",  "#not a comment", "~",             "a>pwned",
  };
  for (const auto& name : names) {
    std::string path = s / name;
    ASSERT_TRUE(fs::create_directory(path)) << name;
    fw::Shell shell;
    // Entering the scratch folder first puts any injected "touch pwned" where the check below
    // looks; the second cd must receive one word whatever the name holds, including newlines,
    // quotes, globs or a leading tilde.
    shell.Execute("cd " + FolderItem(s.Path()).ShellPath() + " && cd " + FolderItem(path).ShellPath() + "; pwd");
    EXPECT_EQ(shell.ReadAll(), path + "\n") << name;
    EXPECT_FALSE(fs::exists(s / "pwned")) << name;
  }
}

class TemporaryFolder : public ::testing::Test {
 protected:
  // Earlier tests may already have said a message once; resetting lets these tests see it again.
  void SetUp() override { fw::ResetDiagnostics(); }

  // The folder is a fresh one of ours in TMPDIR: a real folder, 0700, owned
  // by the user, under a name nobody could have guessed.
  void ExpectOwnFolder(const fw::FolderItemPtr& folder) {
    ASSERT_NE(folder, nullptr);
    const fs::path path = folder->NativePath();
    EXPECT_EQ(path.parent_path(), fs::path(s.Path()));
    EXPECT_NE(path, fs::path(predictable));
    // rfind at position 0 matches only a prefix: the name must begin with the program's short name
    // and a dash.
    EXPECT_EQ(path.filename().string().rfind(std::string(program_invocation_short_name) + "-", 0), 0u) << path;
    struct stat st {};
    // lstat, so a link in the folder's place fails the S_ISDIR check instead of being followed.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  }

  // Declared before predictable and tmpdir, which are built from its path; members are initialized
  // in declaration order.
  ScratchFolder s;
  // The name an earlier version used: anyone could make it first.
  std::string predictable = s / (std::string(program_invocation_short_name) + "-" + std::to_string(::geteuid()));
  fwtest::EnvOverride tmpdir{"TMPDIR", s.Path()};
};

TEST_F(TemporaryFolder, UsesAPrivateRuntimeFolder) {
  fs::create_directory(s / "run");
  ::chmod((s / "run").c_str(), 0700);
  fwtest::EnvOverride runtime("XDG_RUNTIME_DIR", s / "run");
  auto folder = fw::SpecialFolder::Temporary();
  ASSERT_NE(folder, nullptr);
  // A private runtime folder owned by the user is used as it is, not a subfolder of it.
  EXPECT_EQ(folder->NativePath(), s / "run");
}

TEST_F(TemporaryFolder, RefusesAnUnsafeRuntimeFolderForOneOfItsOwn) {
  fs::create_directory(s / "open");
  ::chmod((s / "open").c_str(), 0755);
  fs::create_directory(s / "private");
  ::chmod((s / "private").c_str(), 0700);
  fs::create_directory_symlink(s / "private", s / "link");
  // Readable by others, a link to a private folder, missing, and relative: each is passed over for
  // a new folder under TMPDIR.
  for (const std::string& runtimeDir : {s / "open", s / "link", s / "missing", std::string("relative")}) {
    SCOPED_TRACE(runtimeDir);
    fwtest::EnvOverride runtime("XDG_RUNTIME_DIR", runtimeDir);
    ExpectOwnFolder(fw::SpecialFolder::Temporary());
  }
}

TEST_F(TemporaryFolder, MakesOneFreshPrivateFolderWhateverOthersMadeFirst) {
  fwtest::EnvOverride runtime("XDG_RUNTIME_DIR", std::nullopt);
  ::umask(0);
  // Another user's traps under the name a predictable scheme would pick.
  fs::create_directory(s / "elsewhere");
  ::chmod((s / "elsewhere").c_str(), 0777);
  fs::create_directory_symlink(s / "elsewhere", predictable);
  // With the umask at 0, the 0700 checked below can only come from how the folder is made; the
  // umask is set back to 022 right after.
  auto folder = fw::SpecialFolder::Temporary();
  ::umask(022);
  ExpectOwnFolder(folder);
  EXPECT_TRUE(fs::is_empty(s / "elsewhere"));
  EXPECT_EQ(fw::SpecialFolder::Temporary()->NativePath(), folder->NativePath()) << "one folder for the run";

  // Gone, or swapped for a link: a new one is made, never the link followed.
  fs::remove(folder->NativePath());
  // The folder's path now names a link to a folder anyone can write to; the next call must make a
  // different folder rather than reuse that path.
  fs::create_directory_symlink(s / "elsewhere", folder->NativePath());
  auto again = fw::SpecialFolder::Temporary();
  ExpectOwnFolder(again);
  EXPECT_NE(again->NativePath(), folder->NativePath());
}

// A TMPDIR that cannot hold our folder must not leave the program without
// one: it works in /tmp, says why once, and the folder goes with it.
TEST_F(TemporaryFolder, AnUnusableTmpdirFallsBackToTmp) {
  fwtest::WriteFile(s / "file", "");
  // A TMPDIR that is missing, and one that is a regular file.
  for (const std::string& tmp : {s / "missing", s / "file"}) {
    fw::ResetDiagnostics();
    fwtest::EnvOverride runtime("XDG_RUNTIME_DIR", s / "missing-runtime");
    fwtest::EnvOverride noTmp("TMPDIR", tmp);
    testing::internal::CaptureStderr();
    const fw::FolderItemPtr folder = fw::SpecialFolder::Temporary();
    // Fifty more calls return the same folder; together with the first they write two lines to
    // stderr in all.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fw::SpecialFolder::Temporary(), folder);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(folder, nullptr) << tmp;
    const fs::path path = folder->NativePath();
    EXPECT_EQ(path.parent_path(), fs::path("/tmp")) << tmp;
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find(tmp), std::string::npos) << said;
    // The folder lies in /tmp, outside the scratch folder, so it has to be removed here, and
    // RemoveOwnFolders does that.
    fw::SpecialFolder::RemoveOwnFolders();
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(TemporaryFolder, RefusesARuntimeFolderOwnedBySomeoneElse) {
  fs::create_directory(s / "run");
  ::chmod((s / "run").c_str(), 0700);
  uid_t stranger = ::geteuid() + 4242;
  // Handing a folder to another user fails without root, and then the test is skipped rather than
  // run on a folder the user still owns.
  if (::chown((s / "run").c_str(), stranger, stranger) != 0) GTEST_SKIP() << "changing a folder's owner needs root";
  fwtest::EnvOverride runtime("XDG_RUNTIME_DIR", s / "run");
  ExpectOwnFolder(fw::SpecialFolder::Temporary());
}

TEST(PreferencesFolder, FollowsXdgConfigHomeElseHome) {
  fwtest::EnvOverride home("HOME", "/home/someone");
  {
    fwtest::EnvOverride config("XDG_CONFIG_HOME", "/elsewhere/config");
    EXPECT_EQ(fw::SpecialFolder::Preferences()->NativePath(), "/elsewhere/config");
  }
  // Only an absolute XDG_CONFIG_HOME is used; unset, empty or relative all fall back to HOME plus
  // .config.
  for (auto config : {std::optional<std::string>(), std::optional<std::string>(""),
                      std::optional<std::string>("relative/config")}) {
    fwtest::EnvOverride unset("XDG_CONFIG_HOME", config);
    EXPECT_EQ(fw::SpecialFolder::Preferences()->NativePath(), "/home/someone/.config");
  }
}
