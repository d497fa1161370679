/*
 * Talks to the X server through xcb, for the desktop backend. Most functions borrow Qt's own
 * connection, so they do something only once a QGuiApplication runs on xcb; otherwise they return
 * false, nothing or the empty result. DisplayProblem instead opens and closes a connection of its
 * own, so it can be called before Qt starts. PointerQuery keeps a second connection for as long as
 * it lives. DestroyWatch is installed as a native event filter and reads the events Qt receives.
 */
#include "X11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace fw::qt {
namespace {

// Null when there is no application or it is not on X11; every caller treats null as "not on X11".
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// A blocking round trip; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The screen the display names (":0.1" the second), as Qt and xcb_connect
// take it; the first when the name gives none.
const xcb_screen_t* DisplayScreen(xcb_connection_t* c) {
  // Parsed once from DISPLAY: ":0.1" gives 1, so the iterator below steps once; an unparsable name
  // leaves 0.
  static const int screen = [] {
    char* host = nullptr;
    int display = 0, number = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number)) std::free(host);
    return number;
  }();
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
  // A number past the server's screens runs the iterator out, and null is returned.
  for (int i = 0; i < screen && roots.rem > 0; ++i) xcb_screen_next(&roots);
  return roots.rem > 0 ? roots.data : nullptr;
}

}  // namespace

QtArguments ReadQtArguments(int argc, char** argv) {
  QtArguments given;
  // Stopping before the last argument means every option read has a value after it; a trailing
  // "-display" alone is ignored. "--display :1" is read as "-display :1".
  for (int i = 1; i + 1 < argc; ++i) {
    std::string option = argv[i];
    if (option.rfind("--", 0) == 0) option.erase(0, 1);
    if (option == "-platform")
      given.platform = argv[++i];
    else if (option == "-display")
      given.display = argv[++i];
  }
  return given;
}

std::string DisplayProblem() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return "no X display: DISPLAY is not set";
  // Asked for the screen, xcb also checks that the display has it.
  int screen = 0;
  xcb_connection_t* c = xcb_connect(name, &screen);
  const int error = xcb_connection_has_error(c);
  xcb_disconnect(c);
  // ":0.5" on a one-screen server is reported as a missing screen rather than as a display that
  // cannot be opened.
  if (error == XCB_CONN_CLOSED_INVALID_SCREEN) return "the X display \"" + std::string(name) + "\" has no such screen";
  return error ? "cannot open the X display \"" + std::string(name) + "\"" : "";
}

bool DisplayConnectionBroken() {
  xcb_connection_t* c = Connection();
  return c && xcb_connection_has_error(c) != 0;
}

PointerQuery::~PointerQuery() {
  if (connection_) xcb_disconnect(connection_);
}

bool PointerQuery::Position(QPoint& position) {
  if (!connection_) {
    // The display Qt is on; none when Qt is not on X11.
    if (!Connection()) return false;
    // Opened on first use and kept; if it fails, its error stays set and every later call returns
    // false without trying again.
    connection_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = DisplayScreen(connection_);
    root_ = screen ? screen->root : 0;
  }
  // root_ is 0 when the display's screen was not found.
  if (xcb_connection_has_error(connection_) || root_ == 0) return false;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
  if (!reply) return false;
  position = QPoint(reply->root_x, reply->root_y);
  std::free(reply);
  return true;
}

bool WindowManagerRunning() {
  // Once true, it stays true with no further queries; until then every call asks the server again.
  static bool seen = false;
  xcb_connection_t* c = Connection();
  if (seen || !c) return seen;
  static const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_screen_t* screen = DisplayScreen(c);
  if (!screen) return false;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  // Any non-empty value counts: a window manager sets this property on the root.
  seen = reply && xcb_get_property_value_length(reply) > 0;
  std::free(reply);
  return seen;
}

bool RootSize(QSize& size) {
  xcb_connection_t* c = Connection();
  const xcb_screen_t* screen = c ? DisplayScreen(c) : nullptr;
  if (!screen) return false;
  size = QSize(screen->width_in_pixels, screen->height_in_pixels);
  return true;
}

bool ServerPosition(WId window, QPoint& position) {
  xcb_connection_t* c = Connection();
  const xcb_screen_t* screen = c && window != 0 ? DisplayScreen(c) : nullptr;
  if (!screen) return false;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, xcb_window_t(window), screen->root, 0, 0), nullptr);
  if (!reply) return false;
  position = QPoint(reply->dst_x, reply->dst_y);
  std::free(reply);
  return true;
}

void ShowEmptyTitle(WId window) {
  xcb_connection_t* c = Connection();
  if (!c || window == 0) return;
  static const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
  const auto id = xcb_window_t(window);
  // Both the plain and the UTF-8 title are set to zero length; the UTF-8 one only when both atoms
  // could be interned.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
  if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
  // Sends the change at once rather than at Qt's next flush.
  xcb_flush(c);
}

bool DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // Masking the top bit also matches destroy events that another client sent.
  if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY)
    destroyed_(WId(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window));
  // Returning false lets Qt handle every event as usual.
  return false;
}

}  // namespace fw::qt
