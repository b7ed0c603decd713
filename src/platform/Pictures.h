#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace hvx {

// Pictures from files are decoration: a missing or unreadable file gives a
// null picture, and the caller keeps what it had.
QPixmap loadPicture(const QString& path);
QIcon loadIcon(const QString& path);

}  // namespace hvx
