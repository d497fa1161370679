#include "ApplicationIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

void SetApplicationIcon(const std::vector<std::string>& files) {
  QIcon icon;
  for (const std::string& file : files) {
    const QPixmap picture(QString::fromStdString(file));
    if (!picture.isNull()) icon.addPixmap(picture);
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}
