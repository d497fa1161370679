#include "QtMessages.h"

#include <QLoggingCategory>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "SessionEnd.h"

namespace fw::qt {
namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;
// Whether the user's logging rules let Qt's own warnings through.
bool userShowsWarnings = true;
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

// Start-up's messages, held until Qt has started; Qt may speak from
// threads of its own meanwhile.
std::mutex heldLock;
bool starting = false;
std::vector<std::string> held;

// Holds text while Qt starts; false once it has started.
bool Held(const std::string& text) {
  const std::lock_guard<std::mutex> hold(heldLock);
  if (starting) held.push_back(text);
  return starting;
}

void Route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const std::string text = qFormatLogMessage(type, context, message).toStdString();
  if (type == QtFatalMsg) {
    // Qt would abort with its own lines; the first thing it said is the
    // cause (the rest is advice for another kind of installation).
    std::string said = text;
    {
      const std::lock_guard<std::mutex> hold(heldLock);
      if (starting) said = "cannot start: " + FirstLine(held.empty() ? text : held.front());
    }
    Diagnose(said);
    EndAtOnce(1);
  }
  const bool silenced = type == QtWarningMsg && !userShowsWarnings && IsDefaultCategory(context.category);
  if (!silenced && !Held(text)) Diagnose(text);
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
  std::vector<std::string> said;
  {
    const std::lock_guard<std::mutex> hold(heldLock);
    starting = false;
    said.swap(held);
  }
  for (const std::string& text : said) Diagnose(text);
}

void WatchQtWarnings(void (*watch)()) { watcher = watch; }

}  // namespace fw::qt
