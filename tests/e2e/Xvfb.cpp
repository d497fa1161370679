/*
 * Forks child processes into their own process groups with a chosen environment and folder, either
 * collecting their output with a timeout or leaving them running until stopped. XvfbServer starts
 * Xvfb, learns its display number from a pipe, and can start openbox and wait until it actually
 * frames windows. Its other methods each open a short Xlib connection to paint or read the root
 * window, query windows, grab the keyboard or send a close request. PlacesSeen and
 * WanderingPointer each run a thread with its own xcb connection, polling a window's place or
 * warping the pointer until destroyed.
 */
#include "Xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <xcb/xcb.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A normal exit gives its code; death by a signal gives 128 plus the signal number, so SIGKILL (9)
// yields 137; anything else gives -1.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// In the child after fork: the environment changes, the folder, then exec.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const EnvChanges& env,
                            const std::string& cwd) {
  // Each change splits at its first '=', so "A=b=c" sets A to "b=c", and an entry with no '='
  // removes that variable.
  for (const std::string& change : env) {
    size_t eq = change.find('=');
    if (eq == std::string::npos) {
      unsetenv(change.c_str());
    } else {
      setenv(change.substr(0, eq).c_str(), change.c_str() + eq + 1, 1);
    }
  }
  // A child starts as from a desktop: with the session signals at their
  // defaults, whatever the test runner ignores.
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) signal(signo, SIG_DFL);
  // A folder that cannot be entered ends the child with 127, the same status as a failed exec, so
  // the caller sees one failure code for both.
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // execvp searches PATH for argv[0] and returns only on failure.
  execvp(args[0], args.data());
  _exit(127);
}

// The child reads /dev/null instead of the test runner's stdin; if /dev/null cannot be opened,
// stdin stays as inherited.
void RedirectStdin() {
  int null = open("/dev/null", O_RDONLY);
  if (null >= 0) {
    dup2(null, 0);
    close(null);
  }
}

// Single quotes for /bin/sh.
std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  // Each quote becomes '\'' (close, escaped quote, reopen), so it's turns into 'it'\''s'.
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// An 8-bit channel placed into a TrueColor visual's mask of up to 8 bits.
unsigned long ToMask(int channel, unsigned long mask) {
  // Keeps the channel's top bits that fit and shifts them into place: mask 0xF800 (5 bits, shift
  // 11) turns 200 into (200 >> 3) << 11, that is 25 << 11.
  if (mask == 0) return 0;
  int shift = __builtin_ctzl(mask), bits = __builtin_popcountl(mask);
  return (unsigned long)(channel >> (8 - std::min(bits, 8))) << shift & mask;
}

// The 8-bit channel of a TrueColor pixel under mask.
int FromMask(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctzl(mask), bits = __builtin_popcountl(mask);
  unsigned long value = (pixel & mask) >> shift;
  // Eight or more bits keep the top eight; fewer are scaled to 0..255, so a 5-bit value of 31
  // gives 255 and 16 gives 131.
  return bits >= 8 ? int(value >> (bits - 8)) : int(value * 255 / ((1ul << bits) - 1));
}

}  // namespace

std::string BinDir() {
  // Resolves the running executable through the Linux /proc link, whatever the current folder.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// For a BinDir of build/bin this is build/libexec/tintbeacon.
std::string ToolsDir() {
  return (std::filesystem::path(BinDir()).parent_path() / "libexec/tintbeacon").string();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // One last check after the deadline counts a condition that became true during the final sleep,
  // and means done is called at least once even when ms is zero.
  return done();
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the XXXXXX and creates the
  // folder with mode 0700.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tb-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

RunResult RunCommand(const std::vector<std::string>& argv, const EnvChanges& env,
                     const std::string& cwd, int timeoutMs) {
  RunResult result;
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps these ends out of other children; the dup2 copies made in the child lose
  // the flag and so survive exec.
  if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Both parent and child set the group, so it exists before kill(-pid) whichever of them runs
    // first.
    setpgid(0, 0);
    RedirectStdin();
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    ExecChild(argv, env, cwd);
  }
  setpgid(pid, pid);
  close(outPipe[1]);
  close(errPipe[1]);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    // The remaining budget is recomputed each pass: with timeoutMs 30000 and 29.9 s gone, poll
    // waits at most 100 ms.
    int left = timeoutMs - int(SecondsSince(start) * 1000);
    if (left <= 0) {
      result.timedOut = true;
      // Killing the negative pid reaches the whole group, including anything a shell started.
      kill(-pid, SIGKILL);
      break;
    }
    // A failing poll ends the reading; output read so far is kept.
    if (poll(fds, 2, left) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, size_t(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  int status = 0;
  // Reaps the child in every case; after a timeout the SIGKILL lets this return.
  waitpid(pid, &status, 0);
  result.status = DecodeStatus(status);
  result.seconds = SecondsSince(start);
  return result;
}

RunResult RunShell(const std::string& command, const EnvChanges& env, const std::string& cwd,
                   int timeoutMs) {
  return RunCommand({"/bin/sh", "-c", command}, env, cwd, timeoutMs);
}

// Output is appended to outputFile, created with mode 0600 if absent; if it cannot be opened the
// child keeps the parent's stdout and stderr.
Process::Process(const std::vector<std::string>& argv, const EnvChanges& env,
                 const std::string& cwd, const std::string& outputFile) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setpgid(0, 0);
    RedirectStdin();
    int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    ExecChild(argv, env, cwd);
  }
  // Set on both sides for the same reason as in RunCommand, so Stop can signal the group at once.
  setpgid(pid_, pid_);
}

Process::~Process() { Stop(); }

// Wait(0) checks the child once without blocking.
bool Process::Running() { return Wait(0) == -1 && status_ == -1; }

int Process::Wait(int timeoutMs) {
  // The status is cached after the first reap, since a pid can be waited for only once; a failed
  // fork leaves pid_ negative and -1 returned.
  if (status_ != -1 || pid_ < 0) return status_;
  auto start = Clock::now();
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = DecodeStatus(status);
      return status_;
    }
    // Checks every 5 ms until timeoutMs has passed.
    if (SecondsSince(start) * 1000 >= timeoutMs) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int Process::Stop(int graceMs) {
  if (status_ != -1 || pid_ < 0) return status_;
  kill(-pid_, SIGTERM);
  if (Wait(graceMs) == -1) {
    kill(-pid_, SIGKILL);
    // If even SIGKILL is not reaped within 10 s, status_ stays -1.
    Wait(10000);
  }
  return status_;
}

fw::Color PatternColor(int x, int y) {
  // Red is x's low byte, green y's low byte, blue packs bits 8 to 11 of x over those of y: (300,
  // 5) gives red 44, green 5, blue 16.
  return fw::Color::FromRGB(x & 0xFF, y & 0xFF, (((x >> 8) & 0xF) << 4) | ((y >> 8) & 0xF));
}

XvfbServer::XvfbServer(int width, int height, const std::vector<std::string>& extraArgs, WindowManager wm)
    : width_(width), height_(height) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // The write end must survive exec: Xvfb writes the display number into it.
  int inherited = dup(ready[1]);
  // Only the inherited copy keeps the pipe open for writing, so once the parent closes its copy
  // too, the read end sees end of file if Xvfb dies.
  close(ready[1]);
  std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(inherited), "-noreset",
                                   "-nolisten", "tcp", "-screen", "0",
                                   std::to_string(width) + "x" + std::to_string(height) + "x24"};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  server_ = std::make_unique<Process>(argv);
  close(inherited);

  std::string number;
  auto start = Clock::now();
  // Waits up to 20 s for a full line, in 100 ms polls.
  while (number.find('\n') == std::string::npos && SecondsSince(start) < 20) {
    pollfd p{ready[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[32];
      ssize_t n = read(ready[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, size_t(n));
    }
  }
  close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    server_.reset();
    throw std::runtime_error("Xvfb did not start");
  }
  // A line "5\n" gives the display ":5".
  display_ = ":" + number.substr(0, number.find('\n'));
  if (wm == WindowManager::Openbox) StartOpenbox();
}

void XvfbServer::Kill() {
  // Openbox goes first; server_ stays allocated after Stop, so later calls return its cached
  // status.
  openbox_.reset();
  if (server_) server_->Stop();
}

XvfbServer::~XvfbServer() {
  // Openbox is stopped while its display still exists.
  openbox_.reset();
  server_.reset();
}

EnvChanges XvfbServer::env(const EnvChanges& extra) const {
  EnvChanges all = {"DISPLAY=" + display_};
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

RunResult XvfbServer::Run(const std::string& shellCommand, const EnvChanges& extra,
                          const std::string& cwd, int timeoutMs) const {
  return RunShell(shellCommand, env(extra), cwd, timeoutMs);
}

void XvfbServer::StartOpenbox() {
  if (openbox_) return;
  // Static: one home for every openbox this test program starts, created on first use and removed
  // at exit.
  static const TempDir home;  // openbox keeps its settings and cache away from the user's
  openbox_ = std::make_unique<Process>(std::vector<std::string>{"openbox"},
                                       env({"HOME=" + home.Path(),
                                            "XDG_CONFIG_HOME=" + home / "config",
                                            "XDG_CACHE_HOME=" + home / "cache"}));
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) throw std::runtime_error("cannot open " + display_);
  // openbox names itself on the root about a second before it manages new
  // windows, and a window mapped in between is never managed: map probes
  // until one is framed.
  Window root = DefaultRootWindow(dpy);
  bool managed = false;
  auto start = Clock::now();
  while (!managed && SecondsSince(start) < 15) {
    Window probe = XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(dpy, probe);
    XSync(dpy, False);
    // Each probe is checked 25 times over about half a second before a fresh one replaces it.
    for (int i = 0; i < 25 && !managed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Window rootReturn, parent, *children = nullptr;
      unsigned count = 0;
      // A parent other than the root means the window manager has reparented the probe into a
      // frame.
      if (XQueryTree(dpy, probe, &rootReturn, &parent, &children, &count) && parent != root) managed = true;
      if (children) XFree(children);
    }
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
  }
  // The probe's frame goes a moment after the probe: wait until nothing shows
  // on the root, so that tests see their own screen. A window may go between
  // the two questions; that is no error here.
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  // Runs only once a probe was framed, for at most 5 s, until no child of the root is viewable.
  for (auto gone = Clock::now(); managed && SecondsSince(gone) < 5;) {
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0, viewable = 0;
    XQueryTree(dpy, root, &rootReturn, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(dpy, children[i], &attributes) && attributes.map_state == IsViewable) ++viewable;
    }
    if (children) XFree(children);
    if (viewable == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XSync(dpy, False);
  XSetErrorHandler(old);
  XCloseDisplay(dpy);
  // Stops the openbox process before throwing, so a later call may try again.
  if (!managed) {
    openbox_.reset();
    throw std::runtime_error("openbox did not start managing windows");
  }
}

void XvfbServer::MergeResources(const std::string& resources) const {
  // printf passes the quoted text verbatim and -nocpp keeps xrdb from preprocessing it, so a line
  // like "Xft.dpi: 192" is merged as written.
  RunResult r = Run("printf '%s\\n' " + ShellQuote(resources) + " | xrdb -nocpp -merge");
  if (r.status != 0) throw std::runtime_error("xrdb failed: " + r.err);
}

void XvfbServer::SetRootPicture(const fw::Picture& picture) const {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) throw std::runtime_error("cannot open " + display_);
  int screen = DefaultScreen(dpy);
  Window root = RootWindow(dpy, screen);
  Visual* visual = DefaultVisual(dpy, screen);
  int depth = DefaultDepth(dpy, screen);
  // With no data and a stride of 0, Xlib computes bytes_per_line for 32-bit padding; the zeroed
  // buffer below makes any pixel the picture does not cover black.
  XImage* image = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, nullptr,
                               unsigned(width_), unsigned(height_), 32, 0);
  image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line), size_t(height_)));
  // A picture larger than the screen is cropped to it.
  int w = std::min(width_, picture.Width()), h = std::min(height_, picture.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      fw::Color c = picture.PixelAt(x, y);
      XPutPixel(image, x, y,
                ToMask(c.Red(), visual->red_mask) | ToMask(c.Green(), visual->green_mask) |
                    ToMask(c.Blue(), visual->blue_mask));
    }
  }
  Pixmap pixmap = XCreatePixmap(dpy, root, unsigned(width_), unsigned(height_), unsigned(depth));
  GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
  XPutImage(dpy, pixmap, gc, image, 0, 0, 0, 0, unsigned(width_), unsigned(height_));
  XFreeGC(dpy, gc);
  XDestroyImage(image);
  // The window keeps the pixmap as its background after the id is freed.
  XSetWindowBackgroundPixmap(dpy, root, pixmap);
  // Repaints the root at once with its new background.
  XClearWindow(dpy, root);
  XFreePixmap(dpy, pixmap);
  XSync(dpy, False);
  XCloseDisplay(dpy);
}

void XvfbServer::SetRootPattern() const {
  fw::Picture pattern(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) pattern.SetPixelAt(x, y, PatternColor(x, y));
  }
  SetRootPicture(pattern);
}

XvfbServer::Origin XvfbServer::ClientOrigin(unsigned long window) const {
  Origin origin;
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return origin;
  // A missing window is no error worth dying for here.
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window child;
  // Translating the window's (0, 0) to root coordinates gives its own area's corner even inside a
  // frame; a failed translation yields {-1, -1}.
  if (!XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &origin.x, &origin.y, &child)) origin = {};
  // The sync makes errors from these requests arrive while the silent handler is still installed.
  XSync(dpy, False);
  XSetErrorHandler(old);
  XCloseDisplay(dpy);
  return origin;
}

void XvfbServer::SendDeleteWindow(unsigned long window) const {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window, the way a window
  // manager delivers WM_DELETE_WINDOW.
  XSendEvent(dpy, window, False, NoEventMask, &event);
  // Closing the display flushes the queued event before returning.
  XCloseDisplay(dpy);
}

bool XvfbServer::MenuShown() const {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return false;
  // Windows may go while they are looked at; that is no error here.
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  bool shown = false;
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &rootReturn, &parent, &children, &count);
  // Stops at the first viewable override-redirect child of the root.
  for (unsigned i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    shown = XGetWindowAttributes(dpy, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.override_redirect;
  }
  if (children) XFree(children);
  // A menu takes keys only once it holds the keyboard: a grab of our own
  // then fails.
  if (shown && XGrabKeyboard(dpy, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                   GrabSuccess) {
    // Our grab succeeded, so nothing else holds the keyboard; release it at once and report no
    // menu.
    XUngrabKeyboard(dpy, CurrentTime);
    shown = false;
  }
  XSync(dpy, False);
  XSetErrorHandler(old);
  XCloseDisplay(dpy);
  return shown;
}

std::shared_ptr<fw::Picture> XvfbServer::Screenshot() const {
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return nullptr;
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), 0, 0, unsigned(width_), unsigned(height_),
                            AllPlanes, ZPixmap);
  std::shared_ptr<fw::Picture> shot;
  if (image) {
    shot = std::make_shared<fw::Picture>(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Each pixel is split with the image's own channel masks, so any TrueColor layout the
        // server uses is read correctly.
        unsigned long pixel = XGetPixel(image, x, y);
        shot->SetPixelAt(x, y,
                         fw::Color::FromRGB(FromMask(pixel, image->red_mask),
                                            FromMask(pixel, image->green_mask),
                                            FromMask(pixel, image->blue_mask)));
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(dpy);
  return shot;
}

namespace {

// The text of a window's WM_NAME; "" when it has none or is gone.
std::string WindowName(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
  if (!reply) return "";
  std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                   size_t(xcb_get_property_value_length(reply)));
  std::free(reply);
  return name;
}

// The windows below window, to depth levels (a window manager's frames
// hold the clients).
void Descendants(xcb_connection_t* c, xcb_window_t window, int depth, std::vector<xcb_window_t>& out) {
  // A window that vanished gives no reply, which ends that branch.
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  for (int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    // Depth 2 from the root covers top-level windows and the clients inside window-manager frames.
    if (depth > 1) Descendants(c, children[i], depth - 1, out);
  }
  std::free(tree);
}

xcb_window_t Root(xcb_connection_t* c, int screen) {
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Steps to the screen number xcb_connect reported; 0 when there is no such screen.
  for (int i = 0; i < screen && roots.rem > 0; ++i) xcb_screen_next(&roots);
  return roots.rem > 0 ? roots.data->root : 0;
}

}  // namespace

PlacesSeen::PlacesSeen(const XvfbServer& x, const std::string& name)
    : thread_([this, display = x.display(), name] { Watch(display, name); }) {}

PlacesSeen::~PlacesSeen() {
  // The loop checks stop_ every 2 ms, so join returns shortly after.
  stop_ = true;
  thread_.join();
}

std::vector<XvfbServer::Origin> PlacesSeen::Places() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy taken under the lock, since the watching thread keeps appending.
  return places_;
}

void PlacesSeen::Watch(const std::string& display, const std::string& name) {
  int screen = 0;
  // A failed connection leaves xcb_connection_has_error set, so the loop never runs.
  xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
  const xcb_window_t root = Root(c, screen);
  xcb_window_t window = 0;
  while (!stop_ && !xcb_connection_has_error(c)) {
    if (!window) {
      std::vector<xcb_window_t> windows;
      Descendants(c, root, 2, windows);
      // When several windows share the name, the last one in this scan is kept.
      for (xcb_window_t w : windows)
        if (WindowName(c, w) == name) window = w;
    }
    if (window) {
      xcb_get_window_attributes_reply_t* attributes =
          xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
      if (!attributes) {
        window = 0;  // gone: a later one of that name counts
      } else if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
        if (at) {
          const XvfbServer::Origin origin{at->dst_x, at->dst_y};
          std::lock_guard<std::mutex> lock(mutex_);
          // Only changes are stored: seeing (10, 20), (10, 20), (30, 20) records two places.
          if (places_.empty() || !(places_.back() == origin)) places_.push_back(origin);
        }
        std::free(at);
      }
      std::free(attributes);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  xcb_disconnect(c);
}

WanderingPointer::WanderingPointer(const XvfbServer& x, int y, int left, int right)
    : thread_([this, display = x.display(), y, left, right] {
        int screen = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
        const xcb_window_t root = Root(c, screen);
        // The column wraps to left after reaching right: left 100 and right 102 give 100, 101,
        // 102, 100, one step every 5 ms.
        for (int column = left; !stop_ && !xcb_connection_has_error(c); column = column < right ? column + 1 : left) {
          xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, int16_t(column), int16_t(y));
          // xcb buffers requests, so the warp reaches the server only on flush.
          xcb_flush(c);
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        xcb_disconnect(c);
      }) {}

WanderingPointer::~WanderingPointer() {
  stop_ = true;
  thread_.join();
}

}  // namespace e2e
