// The floor the running program is measured against: a bare Qt program
// that does the picker's work and nothing else. A 128 ms timer asks for the
// pointer once (a query on an X connection of its own, which wakes no Qt
// thread); when it has moved, the capture command runs as the picker
// runs it ("cd WORK; screencapture -R x,y,101,101" through /bin/sh, with the
// scale and the pointer's device pixel in the environment and the tools
// folder libexec/tintbeacon first on PATH), the file is read into a QImage
// and renamed in place of the last capture, and a view in device pixels is
// made: every screen pixel as 2 x 2 of them with a one-point crosshair.
// The view, a swatch of its sample and two texts (the value and the hex
// code) are painted.
//   floor_qt          (started by bench/own_cpu.sh, in a display)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

class Floor : public QWidget {
 public:
  explicit Floor(std::string work) : work_(std::move(work)) {
    setFixedSize(201, 250);
    font_.setPointSizeF(12);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(128);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!view_.isNull()) painter.drawImage(QPoint(0, -1), view_);
    painter.fillRect(QRect(3, 204, 43, 43), swatch_);
    painter.setFont(font_);
    painter.drawText(QRect(50, 206, 150, 18), Qt::AlignCenter, value_);
    painter.drawText(QRect(50, 226, 150, 18), Qt::AlignCenter, name_);
  }

 private:
  void Tick() {
    const QPoint device = Pointer();
    if (device == last_) return;
    last_ = device;
    const double scale = devicePixelRatioF();
    const QPoint p(int(device.x() / scale), int(device.y() / scale));
    const std::string rect =
        std::to_string(std::max(0, p.x() - 50)) + "," + std::to_string(std::max(0, p.y() - 50)) + ",101,101";
    setenv("TINTBEACON_SCALE_FACTOR", QByteArray::number(scale).constData(), 1);
    setenv("TINTBEACON_POINTER", (std::to_string(device.x()) + "," + std::to_string(device.y())).c_str(), 1);
    std::string line = "cd " + work_ + "; screencapture -R " + rect;
    std::string sh = "sh", c = "-c";
    char* argv[] = {sh.data(), c.data(), line.data(), nullptr};
    pid_t pid;
    int status;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return;
    while (waitpid(pid, &status, 0) < 0) {
    }
    const std::string file = work_ + "/" + rect, kept = work_ + "/capture-square";
    const QImage capture(QString::fromStdString(file), "PNG");
    std::remove(kept.c_str());
    std::rename(file.c_str(), kept.c_str());
    if (capture.isNull()) return;
    Draw(capture, p, scale);
    update();
  }

  QPoint Pointer() {
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    if (!reply) return last_;
    const QPoint p(reply->root_x, reply->root_y);
    std::free(reply);
    return p;
  }

  // The view in device pixels: the capture's pixel under the pointer (at
  // point p) on point 100.
  void Draw(const QImage& capture, QPoint p, double scale) {
    const auto at = [scale](int point) { return int(std::floor(point * scale)); };
    const int size = at(202), sample = at(100), perPoint = std::max(1, int(std::ceil(scale)));
    view_ = QImage(size, size, QImage::Format_RGB32);
    view_.fill(QColor(0x99, 0x99, 0x99));
    QPainter painter(&view_);
    painter.drawImage(QRect(sample - 2 * perPoint * std::min(p.x(), 50), sample - 2 * perPoint * std::min(p.y(), 50),
                            2 * capture.width(), 2 * capture.height()),
                      capture);
    const int line = at(101), thick = at(102) - line, gapEnd = at(103);
    const QColor cross(Qt::white);
    painter.fillRect(line, 0, thick, sample, cross);
    painter.fillRect(line, gapEnd, thick, size - gapEnd, cross);
    painter.fillRect(0, line, sample, thick, cross);
    painter.fillRect(gapEnd, line, size - gapEnd, thick, cross);
    painter.end();
    view_.setDevicePixelRatio(scale);
    swatch_ = view_.pixelColor(sample, sample);
    value_ = QString("RGB : %1,%2,%3").arg(swatch_.red()).arg(swatch_.green()).arg(swatch_.blue());
    name_ = swatch_.name();
  }

  xcb_connection_t* connection_ = xcb_connect(nullptr, nullptr);
  xcb_window_t root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  std::string work_;
  QImage view_;
  QColor swatch_;
  QString value_, name_;
  QFont font_{"Liberation Sans"};
  QPoint last_{-1, -1};
  QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string tools = QCoreApplication::applicationDirPath().toStdString() + "/../libexec/tintbeacon";
  const char* path = std::getenv("PATH");
  setenv("PATH", (tools + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  // Where the picker keeps its work folder, so that both write to the same
  // kind of file system.
  const QString work =
      qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()) + "/floor-qt-" + QString::number(getpid());
  if (!QDir().mkpath(work)) return 1;
  Floor floor(work.toStdString());
  floor.show();
  const int code = app.exec();
  QDir(work).removeRecursively();
  return code;
}
