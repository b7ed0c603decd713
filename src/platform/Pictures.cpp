#include "platform/Pictures.h"

#include "platform/ReadFile.h"

#include <QBuffer>
#include <QImageReader>

namespace hvx {

namespace {

// The pictures beside the program are a few KB; a pipe or a device in their
// place is not waited for (platform/ReadFile.h).
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

}  // namespace

QPixmap loadPicture(const QString& path) {
  ReadFileResult file = readRegularFile(path, kMaxPictureBytes);
  if (!file.ok()) {
    return {};
  }
  QBuffer buffer(&file.bytes);
  buffer.open(QIODevice::ReadOnly);
  // The .oem files carry no telling suffix; let the reader look at the content.
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon loadIcon(const QString& path) {
  const QPixmap picture = loadPicture(path);
  return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace hvx
