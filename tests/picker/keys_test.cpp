// The picker window's Tab shortcuts and its close, move and activate events,
// on the test backend.
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/System.h"
#include "tests/picker/PickerFixture.h"

namespace picker_test {
namespace {

// Press holds the modifier state for a single Event_KeyDown call and clears it afterwards, so each
// press starts unmodified. Now snapshots the colour, notation and language together, so one
// comparison checks that only the intended setting changed.
class KeysTest : public PickerTest {
 protected:
  // Presses key with the given modifiers; returns what the handler answered.
  bool Press(const std::string& key, bool shift = false, bool option = false) {
    fw::Keyboard::SetState(shift, option);
    const bool handled = window_->Event_KeyDown(key);
    fw::Keyboard::SetState(false, false);
    return handled;
  }
  struct Settings {
    std::string color, mode, lang;
    bool operator==(const Settings&) const = default;
  };
  Settings Now() const { return {app_->SelectedColor, app_->ColorMode, app_->SelectedLang}; }
};

using TabKeys = KeysTest;

// setting points at the App member the cycle walks, and values is compared with that member after
// each press.
struct CycleCase {
  const char* what;
  bool shift, option;
  std::string App::*setting;
  std::vector<std::string> values;  // the start, then the value after each press
};

// The colour cycle runs None, Black, White, Red, Green, Blue and back to None. Notations run RGB,
// CMYK, HLS, and languages toggle between ja and en.
const CycleCase kCycles[] = {
    {"Shift+Tab", true, false, &App::SelectedColor, {"None", "Black", "White", "Red", "Green", "Blue", "None"}},
    {"Option+Tab", false, true, &App::ColorMode, {"RGB", "CMYK", "HLS", "RGB"}},
    {"Option+Tab from HLS", false, true, &App::ColorMode, {"HLS", "RGB", "CMYK", "HLS"}},
    {"Tab", false, false, &App::SelectedLang, {"ja", "en", "ja"}},
    // Shift is asked first: with Option held too only the colour changes.
    {"Shift+Option+Tab", true, true, &App::SelectedColor, {"Blue", "None", "Black"}},
};

// All settings start at Red, CMYK and en, then the walked one is set to its start. After each
// press the handler must answer false, only that member may differ from the snapshot, and MouseX
// and MouseY must become -1 so the next tick redraws.
TEST_F(TabKeys, EachTabWalksItsCycleAndTouchesNothingElse) {
  for (const CycleCase& c : kCycles) {
    SCOPED_TRACE(c.what);
    app_->SelectedColor = "Red";
    app_->ColorMode = "CMYK";
    app_->SelectedLang = "en";
    (*app_).*c.setting = c.values.front();
    for (size_t i = 1; i < c.values.size(); ++i) {
      Settings expected = Now();
      window_->MouseX = 50;
      window_->MouseY = 60;
      EXPECT_FALSE(Press("\t", c.shift, c.option));
      (c.setting == &App::SelectedColor ? expected.color
       : c.setting == &App::ColorMode   ? expected.mode
                                        : expected.lang) = c.values[i];
      EXPECT_EQ(Now(), expected) << "press " << i;
      EXPECT_EQ(window_->MouseX, -1);
      EXPECT_EQ(window_->MouseY, -1);
    }
  }
}

// An empty, wrongly cased or unknown value is kept as it is by every Tab variant, yet the pointer
// is still reset to -1.
TEST_F(TabKeys, ValuesOutsideTheCyclesStayButTheViewIsRedrawn) {
  struct OutsideCase {
    const char* color;
    const char* mode;
    const char* lang;
  };
  for (const OutsideCase& c :
       {OutsideCase{"", "", ""}, OutsideCase{"Purple", "rgb", "fr"}, OutsideCase{"black", "Purple", "EN"}}) {
    for (auto [shift, option] : {std::pair{true, false}, {false, true}, {false, false}}) {
      app_->SelectedColor = c.color;
      app_->ColorMode = c.mode;
      app_->SelectedLang = c.lang;
      window_->MouseX = window_->MouseY = 5;
      EXPECT_FALSE(Press("\t", shift, option));
      EXPECT_EQ(Now(), (Settings{c.color, c.mode, c.lang}));
      EXPECT_EQ(window_->MouseX, -1);
      EXPECT_EQ(window_->MouseY, -1);
    }
  }
}

// Keys other than Tab, including the empty key, Escape, newlines and a multi-byte character, with
// Shift or Option held, change no setting and leave the pointer alone. int(key[0]) identifies the
// key in a failure message and is 0 for the empty key.
TEST_F(TabKeys, OtherKeysChangeNothing) {
  app_->SelectedColor = "Red";
  app_->ColorMode = "HLS";
  app_->SelectedLang = "ja";
  for (const char* key : {"a", "A", " ", "\n", "\r", "\x1b", "1", "\xE3\x81\x82", ""}) {
    for (bool shift : {false, true}) {
      window_->MouseX = 17;
      window_->MouseY = 23;
      EXPECT_FALSE(Press(key, shift, !shift)) << int(key[0]);
      EXPECT_EQ(Now(), (Settings{"Red", "HLS", "ja"})) << int(key[0]);
      EXPECT_EQ(window_->MouseX, 17);
      EXPECT_EQ(window_->MouseY, 23);
    }
  }
}

// DispatchKeyDown takes the modifiers as shift, then option. Plain Tab toggles the language,
// Option+Tab the notation and Shift+Tab the colour.
TEST_F(TabKeys, ArrivesThroughTheFrameworksKeyDispatch) {
  app_->SelectedLang = "en";
  app_->ColorMode = "RGB";
  app_->SelectedColor = "Black";
  window_->DispatchKeyDown("\t", false, false);
  EXPECT_EQ(app_->SelectedLang, "ja");
  window_->DispatchKeyDown("\t", false, true);
  EXPECT_EQ(app_->ColorMode, "CMYK");
  window_->DispatchKeyDown("\t", true, false);
  EXPECT_EQ(app_->SelectedColor, "White");
  EXPECT_EQ(window_->MouseX, -1);
}

// A Tab with the pointer unmoved still causes one more capture on the next tick, because the press
// cleared the stored position. The tick then stores (300, 200) again.
TEST_F(TabKeys, ATabRedrawsAtTheNextCaptureTickThoughThePointerStayed) {
  TickAt(300, 200);
  const size_t runs = Runs().size();
  Tick();
  ASSERT_EQ(Runs().size(), runs);
  app_->SelectedLang = "en";
  Press("\t");
  Tick();
  EXPECT_EQ(Runs().size(), runs + 1);
  EXPECT_EQ(window_->MouseX, 300);
  EXPECT_EQ(window_->MouseY, 200);
}

using WindowEvents = KeysTest;

// Moved and Activate both copy the window's left and top over the 12345 marker, negative values
// and (0, 0) included. The backend record shows the window stays where it was put.
TEST_F(WindowEvents, MovedAndActivateCopyThePosition) {
  enum class Event { Moved, Activate };
  struct PositionCase {
    Event event;
    int32_t left, top;
  };
  const PositionCase cases[] = {
      {Event::Moved, 140, 95},
      {Event::Activate, 140, 95},  // activated without moving
      {Event::Activate, -30, 610},
      {Event::Moved, 0, 0},
  };
  for (const PositionCase& c : cases) {
    window_->SetLeft(c.left);
    window_->SetTop(c.top);
    app_->MainLeft = app_->MainTop = 12345;
    if (c.event == Event::Moved)
      window_->DispatchMoved();
    else
      window_->DispatchActivate();
    EXPECT_EQ(app_->MainLeft, window_->Left());
    EXPECT_EQ(app_->MainTop, window_->Top());
    EXPECT_EQ(app_->MainLeft, c.left);
    EXPECT_EQ(app_->MainTop, c.top);
    // The window itself is not moved.
    EXPECT_EQ(backend_->Record(*window_).position.x, c.left);
    EXPECT_EQ(backend_->Record(*window_).position.y, c.top);
  }
}

// Where the window manager puts a window that fills the screen, or a
// window on its way to being shown, is no place the user left it in.
TEST_F(WindowEvents, APlaceTheUserDidNotChooseIsNotCopied) {
  // The window is filled, minimised or hidden, then moved by the backend to (0, 0). Neither event
  // may copy that place, so MainLeft and MainTop must still read 140 and 95.
  const std::pair<const char*, std::function<void()>> states[] = {
      {"filling the screen", [this] { backend_->SetFilling(*window_, true); }},
      {"minimised", [this] { window_->Minimize(); }},
      {"hidden", [this] { window_->Hide(); }},
  };
  for (const auto& [name, enter] : states) {
    SCOPED_TRACE(name);
    // Each state starts from a shown, unfilled window at (140, 95).
    window_->Show();
    backend_->SetFilling(*window_, false);
    window_->SetLeft(140);
    window_->SetTop(95);
    enter();
    backend_->MoveWindow(*window_, 0, 0);
    window_->DispatchMoved();
    window_->DispatchActivate();
    EXPECT_EQ(app_->MainLeft, 140);
    EXPECT_EQ(app_->MainTop, 95);
  }
}

// Closing requests a quit with code 0 and writes nine preference lines, where indexes 5, 6 and 7
// hold top, left and the notation.
TEST_F(WindowEvents, ClosingTheWindowQuitsAndWritesThePreferences) {
  app_->ColorMode = "HLS";
  window_->SetLeft(77);
  window_->SetTop(66);
  window_->DispatchMoved();
  window_->Close();
  EXPECT_TRUE(backend_->QuitRequested());
  EXPECT_EQ(backend_->QuitCode(), 0);
  // App's Close event ran: the preferences file holds the settings.
  const std::string pref = root_ + "/config/" + AppIdentifier + ".prefs/" + PrefFileName;
  ASSERT_TRUE(std::filesystem::exists(pref));
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(pref));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "66");  // top
  EXPECT_EQ(lines[6], "77");  // left
  EXPECT_EQ(lines[7], "HLS");
}

}  // namespace
}  // namespace picker_test
