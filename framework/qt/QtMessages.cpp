#include "QtMessages.h"

#include <QLoggingCategory>
#include <cstring>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "SessionEnd.h"

namespace fw::qt {
namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;
// Whether the user's logging rules let Qt's own warnings through.
bool userShowsWarnings = true;
bool starting = false;
std::vector<std::string> held;
void (*watcher)() = nullptr;

bool IsDefaultCategory(const char* name) { return name && std::strcmp(name, "default") == 0; }

// Qt's warnings are what wakes the program when the display is lost (Qt
// warns, then ends the process): they must reach the handler even where the
// user's rules turn them off, and are shown only where the rules say.
void KeepWarnings(QLoggingCategory* category) {
  if (previousFilter) previousFilter(category);
  if (!IsDefaultCategory(category->categoryName())) return;
  userShowsWarnings = category->isWarningEnabled();
  category->setEnabled(QtWarningMsg, true);
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void Route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const std::string text = qFormatLogMessage(type, context, message).toStdString();
  if (type == QtFatalMsg) {
    // Qt would abort with its own lines; the first thing it said is the
    // cause (the rest is advice for another kind of installation).
    Diagnose(starting ? "cannot start: " + FirstLine(held.empty() ? text : held.front()) : text);
    EndAtOnce(1);
  }
  const bool silenced = type == QtWarningMsg && !userShowsWarnings && IsDefaultCategory(context.category);
  if (!silenced && starting)
    held.push_back(text);
  else if (!silenced)
    Diagnose(text);
  if (watcher && type != QtDebugMsg && type != QtInfoMsg) watcher();
}

}  // namespace

void RouteQtMessages() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  starting = true;
  qInstallMessageHandler(Route);
  previousFilter = QLoggingCategory::installFilter(KeepWarnings);
}

void QtStarted() {
  starting = false;
  for (const std::string& text : held) Diagnose(text);
  held.clear();
}

void WatchQtWarnings(void (*watch)()) { watcher = watch; }

}  // namespace fw::qt
