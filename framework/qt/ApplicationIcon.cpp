#include "ApplicationIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

void SetApplicationIcon(const std::vector<std::string>& files) {
  QIcon icon;
  for (const std::string& file : files) {
    QPixmap picture(QString::fromStdString(file));
    // Qt reads "@2x" in a file name as two pixels per point, which would
    // make both pictures one size: the desktop wants each at its pixels.
    picture.setDevicePixelRatio(1);
    if (!picture.isNull()) icon.addPixmap(picture);
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}
