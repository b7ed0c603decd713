#include "platform/Pictures.h"

#include <QFile>
#include <QImageReader>

namespace hvx {

QPixmap loadPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  // The .oem files carry no telling suffix; let the reader look at the content.
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon loadIcon(const QString& path) {
  const QPixmap picture = loadPicture(path);
  return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace hvx
