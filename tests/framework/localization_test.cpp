/*
 * Checks how the user's language is chosen from LANGUAGE and the locale variables, and how
 * localised texts are read from CODE.strings files in the program's resources folder. OwnResources
 * gives a test a resources folder of its own by switching the program name to one tied to the
 * process id and making share/NAME beside the bin folder; its destructor puts the name back and
 * removes the folder. The StringsFile fixture builds on it and gives each test a language code
 * nobody else uses. That matters because a language's data is read once and then kept, so a reused
 * code would show another test's file. Environment values are set through EnvOverride objects
 * declared inside each loop body, so every case's values end with its iteration.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "FolderItem.h"
#include "ProgramName.h"
#include "ScratchFolder.h"
#include "System.h"

namespace fs = std::filesystem;
using fw::System::GetLocalizedString;
using fw::System::UserLanguage;
using fwtest::EnvOverride;

namespace {

using Env = std::optional<std::string>;

// A resources folder of the test's own: the program name is set to one no
// other run uses, whose folder (share/NAME beside the bin folder) is made
// here; both are undone at the end.
class OwnResources {
 public:
  // The former name is taken in the initialiser, before SetProgramName changes it, so the
  // destructor can put it back.
  OwnResources() : formerName_(fw::ProgramName()) {
    // The process id keeps test runs from sharing a folder; pid 4242 gives localization-test-4242.
    const std::string name = "localization-test-" + std::to_string(::getpid());
    // /proc/self/exe is the running binary, so /x/bin/test gives /x/bin, then /x, then
    // /x/share/NAME; the last test expects exactly this folder.
    folder_ = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share" / name;
    fs::create_directories(folder_);
    // The name is switched only once its folder exists, so any lookup under the new name finds it.
    fw::SetProgramName(name);
  }
  ~OwnResources() {
    fw::SetProgramName(formerName_);
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& Folder() const { return folder_; }
  // Code "ja" writes share/NAME/ja.strings.
  void Write(const std::string& code, const std::string& content) const {
    fwtest::WriteFile((folder_ / (code + ".strings")).string(), content);
  }

 private:
  std::string formerName_;
  fs::path folder_;
};

// Localisation data of a language code no one else uses.
class StringsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = resources_.Folder();
    // The members, resources_ among them, are built before SetUp runs, so the folder already
    // exists here. Joining "zz", the pid and the test's name gives each test a code never loaded
    // before.
    code_ = "zz" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  std::string Path() const { return (folder_ / (code_ + ".strings")).string(); }
  void Write(const std::string& content) const { resources_.Write(code_, content); }

  // Declared first, so the folder is made before the other members are used.
  OwnResources resources_;
  fs::path folder_;
  std::string code_;
};

}  // namespace

// The first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty decides. An empty value
// counts as unset, so "" for LC_ALL falls through to fr_FR.UTF-8. The language is the part before
// '_', '.' or '@'. C, POSIX and C.UTF-8, like no value at all, give "en".
TEST(UserLanguage, ComesFromTheFirstLocaleVariableSet) {
  struct Case {
    Env all, messages, lang;
    const char* language;
  } cases[] = {
      {"ja_JP.UTF-8", "fr_FR", "de_DE", "ja"},
      {"", "fr_FR.UTF-8", "de_DE", "fr"},
      {std::nullopt, std::nullopt, "ja_JP.UTF-8", "ja"},
      {std::nullopt, std::nullopt, "sr@latin", "sr"},
      {std::nullopt, std::nullopt, "ja", "ja"},
      {"C", "", "ja_JP.UTF-8", "en"},
      {"POSIX", "", "", "en"},
      {"C.UTF-8", "", "", "en"},
      {std::nullopt, std::nullopt, std::nullopt, "en"},
      {"", "", "", "en"},
  };
  // LANGUAGE would otherwise come before the locale variables, as the next test shows.
  EnvOverride language("LANGUAGE", std::nullopt);
  for (const auto& c : cases) {
    EnvOverride all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    // A failing case is labelled with its three values, with "-" standing for unset.
    EXPECT_EQ(UserLanguage(), c.language) << c.all.value_or("-") << " " << c.messages.value_or("-") << " "
                                          << c.lang.value_or("-");
  }
}

// LANGUAGE, a list of preferences, goes before the locale as in gettext:
// its first entry with texts (English is the program's own, Japanese is in
// the bundle) wins, and it counts for nothing under the C or POSIX locale.
TEST(UserLanguage, LanguageListComesFirstUnlessTheLocaleIsC) {
  struct Case {
    Env language, all, lang;
    const char* expected;
  } cases[] = {
      {"en_US:en", std::nullopt, "ja_JP.UTF-8", "en"},
      {"ja", std::nullopt, "en_US.UTF-8", "ja"},
      {"fr:ja_JP", std::nullopt, "en_US.UTF-8", "ja"},
      {"::ja", std::nullopt, "en_US.UTF-8", "ja"},
      {"fr:de", std::nullopt, "ja_JP.UTF-8", "ja"},
      {"", std::nullopt, "ja_JP.UTF-8", "ja"},
      {"C:ja", std::nullopt, "ja_JP.UTF-8", "en"},
      {"en", "ja_JP.UTF-8", "de_DE", "en"},
      {"ja", std::nullopt, "C", "en"},
      {"ja", std::nullopt, "C.UTF-8", "en"},
      {"ja", "POSIX", "en_US.UTF-8", "en"},
      {"ja", std::nullopt, std::nullopt, "en"},
  };
  // Japanese has texts, French and German none.
  OwnResources resources;
  // Only Japanese gets a file, so in "fr:de" neither entry has texts and the ja_JP locale decides.
  // In "::ja" the empty entries are passed over.
  resources.Write("ja", "App.kEditCopy = コピー\n");
  // LC_MESSAGES is cleared for the whole test, so only LC_ALL and LANG name the locale.
  EnvOverride messages("LC_MESSAGES", std::nullopt);
  for (const auto& c : cases) {
    EnvOverride language("LANGUAGE", c.language), all("LC_ALL", c.all), lang("LANG", c.lang);
    EXPECT_EQ(UserLanguage(), c.expected) << c.language.value_or("-") << " " << c.all.value_or("-") << " "
                                          << c.lang.value_or("-");
  }
}

// A leading UTF-8 byte order mark, CRLF endings, blank lines, and '#' lines even when indented are
// all passed over. Key and text are trimmed, and only the first '=' splits, so "a = b" survives
// whole. A line without '=' or with an empty key gives no entry.
TEST_F(StringsFile, ReadsKeysAndTextsOfItsFormat) {
  Write(
      "\xEF\xBB\xBF# Japanese texts\n"
      "App.kFileQuit = 終了\r\n"
      "\n"
      "   # indented comment = not a key\n"
      "App.kViewMenu=表示\n"
      "App.Language   =   ja  \n"
      "App.kEquation = a = b\n"
      "a line without an equals sign\n"
      " = no key\n");
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"App.kFileQuit", "終了"},          {"App.kViewMenu", "表示"},
      {"App.Language", "ja"},             {"App.kEquation", "a = b"},
      {"# indented comment", "default"},  {"a line without an equals sign", "default"},
      {"App.kNotInTheFile", "default"},
  };
  // "default" comes back for every key that never made an entry.
  for (const auto& c : cases) EXPECT_EQ(GetLocalizedString(c.key, "default", code_), c.text) << c.key;
}

TEST_F(StringsFile, TheEmptyCodeAsksForTheUsersLanguage) {
  Write("App.Language = " + code_ + "\n");
  // LC_ALL names a locale whose language part is code_, so "" has to resolve to the file this test
  // wrote.
  EnvOverride all("LC_ALL", code_ + "_XX.UTF-8");
  EXPECT_EQ(GetLocalizedString("App.Language", "en", ""), code_);
  // A code with no file gives the default.
  EXPECT_EQ(GetLocalizedString("App.Language", "en", "en-nothing-here"), "en");
}

TEST_F(StringsFile, LoadsEachLanguageOnce) {
  Write("App.kEditCopy = first\n");
  EXPECT_EQ(GetLocalizedString("App.kEditCopy", "Copy", code_), "first");
  Write("App.kEditCopy = second\n");
  // The second write is not seen, because the first lookup already loaded and kept this code's
  // data.
  EXPECT_EQ(GetLocalizedString("App.kEditCopy", "Copy", code_), "first");
}

TEST_F(StringsFile, MissingOrDamagedDataGivesTheDefault) {
  EXPECT_EQ(GetLocalizedString("App.kEditCopy", "Copy", code_ + "-missing"), "Copy");
  // The length 13 keeps the embedded NUL in the string. The 200000 '=' characters form one line
  // whose key is empty.
  Write(std::string("\0\xff\xfe garbage\n\n", 13) + std::string(200000, '=') + "\n");
  EXPECT_EQ(GetLocalizedString("App.kEditCopy", "Copy", code_), "Copy");
}

TEST_F(StringsFile, ALanguageCodeNeverReachesOutsideTheResources) {
  Write("App.kEditCopy = reached\n");
  // Each code names, or climbs to, a path outside the file CODE.strings. The first even leads back
  // to the very file written, yet it still gives the default.
  for (const std::string& code : {"../" + fw::ProgramName() + "/" + code_, "./" + code_, std::string("..")})
    EXPECT_EQ(GetLocalizedString("App.kEditCopy", "Copy", code), "Copy") << code;
}

TEST_F(StringsFile, TheResourcesFolderIsShareNameBesideBin) {
  auto resources = fw::GetApplicationBundleResources();
  ASSERT_NE(resources, nullptr);
  // NativePath must match the folder OwnResources made.
  EXPECT_EQ(fs::path(resources->NativePath()), folder_);
}
