#include "SessionEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <QSocketNotifier>
#include <cstdio>

#include "Backend.h"
#include "Diagnostics.h"
#include "EventGate.h"
#include "FolderItem.h"
#include "QtMessages.h"
#include "Shell.h"
#include "System.h"
#include "X11.h"

namespace fw::qt {
namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int signo) {
  const int saved = errno;
  const char byte = char(signo);
  [[maybe_unused]] ssize_t ignored = write(signalPipe[1], &byte, 1);
  errno = saved;
}

void QuitLikeTheQuitCommand() {
  if (HasBackend()) fw::Quit(0);
}

// The connection, not the message's text, tells that the display is gone.
void EndIfDisplayLost() {
  static bool ending = false;
  if (ending || !DisplayConnectionBroken()) return;
  ending = true;
  QuitLikeTheQuitCommand();
  EndAtOnce(1);
}

}  // namespace

void QuitOnSessionSignals() {
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    Diagnose("session signals are not watched: pipe: " + ErrorText(errno));
    return;
  }
  for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old {};
    if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signo, &action, nullptr);
  }
  // Parented to the application, so it goes with it.
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // The quit waits for no command: speech that hangs would hold it up.
    Shell::EndRunning();
    EventGate::RunWhenIdle(QuitLikeTheQuitCommand);
  });
}

void QuitWhenDisplayLost() { WatchQtWarnings(EndIfDisplayLost); }

void EndAtOnce(int status) {
  // _exit skips the program's own end: what it would stop and remove goes
  // now (a command may still be running).
  Shell::StopAll();
  SpecialFolder::RemoveOwnFolders();
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace fw::qt
