#pragma once

// Qt's own messages go through the program's diagnostics, so that every
// line on stderr carries the program's name.
namespace fw::qt {

// Takes over Qt's messages; call before the QApplication is made. Until
// QtStarted, what Qt says is held: when Qt cannot start (a platform or a
// display it cannot use), its fatal message ends the program at once with
// status 1 and one line that says why, and nothing of the program left.
void RouteQtMessages();
void QtStarted();

// Calls watch after each warning or worse that Qt reports, also those the
// user's logging rules keep off stderr.
void WatchQtWarnings(void (*watch)());

}  // namespace fw::qt
