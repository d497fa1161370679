#include "NativeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "Application.h"
#include "Centring.h"
#include "ContentView.h"
#include "EventGate.h"
#include "MenuBarBuilder.h"
#include "Shell.h"
#include "Window.h"
#include "X11.h"

namespace fw::qt {

NativeWindow::NativeWindow(fw::Window& window) : window_(&window) {
  bar_ = new QMenuBar(this);
  // The bar belongs to the window, also on desktops that offer a global one,
  // so that the content area always lies right below it.
  bar_->setNativeMenuBar(false);
  setMenuBar(bar_);
  content_ = new ContentView(window, this);
  setCentralWidget(content_);
  Sync();
}

void NativeWindow::Detach() {
  window_ = nullptr;
  content_->Detach();
  bar_->clear();
  builtFrom_ = nullptr;
}

fw::MenuItem* NativeWindow::MenuTree() const {
  if (!window_) return nullptr;
  if (window_->MenuBar()) return window_->MenuBar();
  const fw::Application* app = fw::Application::GetAppObject();
  return app ? app->MenuBar() : nullptr;
}

void NativeWindow::Sync() {
  if (!window_) return;
  SyncTitle();
  SyncFlags();
  fw::MenuItem* tree = MenuTree();
  if (tree != builtFrom_) {
    BuildMenuBar(*bar_, [self = QPointer<NativeWindow>(this)]() -> fw::MenuItem* {
      return self ? self->MenuTree() : nullptr;
    });
    builtFrom_ = tree;
  }
  bar_->setVisible(tree && window_->MenuBarVisible);
  SyncSize();
  content_->update();
}

void NativeWindow::SyncTitle() {
  if (appliedTitle_ == window_->Title()) return;
  appliedTitle_ = window_->Title();
  setWindowTitle(QString::fromStdString(*appliedTitle_));
  if (appliedTitle_->empty() && testAttribute(Qt::WA_WState_Created)) ShowEmptyTitle(winId());
}

void NativeWindow::SyncFlags() {
  // A window with neither minimise nor maximise button (the About window)
  // is a dialog to the window manager: it stays above the program's window
  // and its empty title is shown empty.
  const bool dialog = !window_->MinimizeButton && !window_->MaximizeButton;
  Qt::WindowFlags flags = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (window_->CloseButton) flags |= Qt::WindowCloseButtonHint;
  if (window_->MinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (window_->MaximizeButton) flags |= Qt::WindowMaximizeButtonHint;
  // Qt adds hints of its own to windowFlags(), so compare with what was set.
  if (appliedFlags_ == flags) return;
  appliedFlags_ = flags;
  // Changing the flags of a shown window hides it.
  const bool shown = isVisible();
  setWindowFlags(flags);
  if (shown) show();
}

void NativeWindow::SyncSize() {
  const QSize size(std::max(0, window_->Width()), std::max(0, window_->Height()));
  if (!window_->Resizeable) {
    content_->setFixedSize(size);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    StepFromFixedSize();
    return;
  }
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  content_->setMinimumSize(window_->MinWidth, window_->MinHeight);
  content_->setMaximumSize(window_->MaxWidth, window_->MaxHeight);
  if (content_->size() != size) {
    const int barHeight = bar_->isVisibleTo(this) ? bar_->sizeHint().height() : 0;
    resize(size.width(), size.height() + barHeight);
  }
}

void NativeWindow::StepFromFixedSize() {
  // Qt asks the window manager for sizes in steps of one point, rounded to
  // device pixels (2 at 2.25), from a base of none; a fixed size that is no
  // such step (605 at 2.25) is cut to one (604) that Qt takes for a point
  // less and paints one row short of. Counted from the fixed size itself,
  // the steps hold it. Qt leaves the base out of the window it creates, so it
  // is set on the window itself.
  if (window_ && !window_->Resizeable && windowHandle()) windowHandle()->setBaseSize(minimumSize());
}

namespace {

// What the program reads as the key: Tab and Shift+Tab (Backtab) are "\t";
// Ctrl turns a letter into a control code (Ctrl+I is "\t" too), and the
// program reads the letter instead.
std::string KeyText(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return "\t";
  if (event.modifiers().testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return std::string(1, char('a' + (key - Qt::Key_A)));
  return event.text().toStdString();
}

// The frame of a window the window manager has framed already; none when
// there is none.
QMargins FrameOfAShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible() || !widget->windowHandle()) continue;
    const QMargins frame = widget->windowHandle()->frameMargins();
    if (!frame.isNull()) return frame;
  }
  return {};
}

}  // namespace

void NativeWindow::CentreOnScreen() {
  Sync();
  // The window's size, menu bar included, is settled by its layout.
  layout()->activate();
  PlaceCentred(FrameOfAShownWindow());
}

QMargins NativeWindow::Reach() const {
  QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  if (frame.isNull()) frame = FrameOfAShownWindow();
  const int barHeight = bar_->isVisibleTo(this) ? bar_->sizeHint().height() : 0;
  // The window's place is its own area's, menu bar included, which lies
  // above the content: past the content's height it reaches the bar's.
  return frame + QMargins(0, 0, 0, barHeight);
}

bool NativeWindow::AtUsersPlace() const {
  if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return false;
  // A window manager frames a window, and moves it on the way, before it
  // maps it where it stays: only then is the window exposed.
  const QWindow* handle = windowHandle();
  if (!handle || !handle->isExposed()) return false;
  if (WindowManagerRunning() && handle->frameMargins().isNull()) return false;
  // While the window manager frames the window, Qt may take its place in
  // the frame for its place on the screen until the window manager says
  // where the frame went: the server's word settles it, to within the
  // rounding of a scaled screen.
  QPoint device;
  if (!ServerPosition(winId(), device)) return true;
  const QScreen* on = screen();
  const QPoint origin = on ? on->geometry().topLeft() : QPoint();
  const double scale = on ? on->devicePixelRatio() : 1.0;
  const QPointF told = QPointF(device - origin) / scale + QPointF(origin);
  const QPointF believed = geometry().topLeft();
  return std::abs(told.x() - believed.x()) <= 1 && std::abs(told.y() - believed.y()) <= 1;
}

void NativeWindow::PlaceCentred(const QMargins& frame) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const fw::Point at = fw::CentredOrigin({area.x(), area.y(), area.width(), area.height()}, width(), height(),
                                         {frame.left(), frame.top(), frame.right(), frame.bottom()});
  setGeometry(QRect(QPoint(at.x, at.y), size()));
  centredAt_ = QPoint(at.x, at.y);
  centredBy_ = frame;
}

void NativeWindow::CentreByOwnFrame() {
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull()) return;
  const QPoint placed = *centredAt_;
  centredAt_.reset();
  // A window the user has moved meanwhile stays where it was put.
  if (frame != centredBy_ && geometry().topLeft() == placed) {
    PlaceCentred(frame);
    centredAt_.reset();
  }
}

void NativeWindow::WhenIdle(std::function<void(fw::Window&)> f) {
  EventGate::RunWhenIdle([self = QPointer<NativeWindow>(this), f = std::move(f)] {
    if (!self || !self->window_) return;
    f(*self->window_);
    RepaintAllWindows();
  });
}

void NativeWindow::keyPressEvent(QKeyEvent* event) {
  if (!window_) return QMainWindow::keyPressEvent(event);
  const bool shift = event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
  const bool option = event->modifiers().testFlag(Qt::AltModifier);
  const std::string key = KeyText(*event);
  // A modifier or another key without text is nothing the program can read.
  if (key.empty()) return QMainWindow::keyPressEvent(event);
  WhenIdle([key, shift, option](fw::Window& w) { w.DispatchKeyDown(key, shift, option); });
}

void NativeWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window that is not shown yet is only being placed.
  if (window_ && isVisible()) WhenIdle([](fw::Window& w) { w.DispatchMoved(); });
}

void NativeWindow::closeEvent(QCloseEvent* event) {
  // The framework decides what closing means (the picker window quits).
  event->ignore();
  RequestClose();
}

void NativeWindow::NativeWindowDestroyed() { RequestClose(); }

void NativeWindow::RequestClose() {
  fw::Shell::EndRunning();
  WhenIdle([](fw::Window& w) { w.DispatchCloseRequest(); });
}

void NativeWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  StepFromFixedSize();
  // Qt names a window without a title after the program when it creates it.
  if (appliedTitle_ && appliedTitle_->empty()) ShowEmptyTitle(winId());
}

bool NativeWindow::event(QEvent* event) {
  const QEvent::Type type = event->type();
  // A deferred delete frees this window inside the base handler: nothing of it may be read after.
  if (type == QEvent::DeferredDelete) return QMainWindow::event(event);
  const bool handled = QMainWindow::event(event);
  // Framing a window moves it (its own area, in Qt's eyes) or activates it.
  if (centredAt_ && isVisible() && (type == QEvent::Move || type == QEvent::WindowActivate)) CentreByOwnFrame();
  if (type == QEvent::WindowActivate && window_) WhenIdle([](fw::Window& w) { w.DispatchActivate(); });
  // Moved to a monitor of another scale, a window of fixed size keeps the
  // window manager's size limits in the old monitor's device pixels, which
  // would cut it off or leave part of it unpainted: they are set afresh.
  if (type == QEvent::ScreenChangeInternal && window_ && !window_->Resizeable) {
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SyncSize();
  }
  return handled;
}

void RepaintAllWindows() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<NativeWindow*>(widget)) window->Content().UpdateIfChanged();
}

}  // namespace fw::qt
