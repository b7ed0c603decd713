#pragma once

#include <QString>

namespace hvx {

// The folder of the program file; Language/, oem/ and Data/ live beside it.
QString programFolder();

// A path below the program folder, written with the classic backslashes
// ("\oem\user.oem") or with slashes.
QString programPath(const QString& programFolder, const QString& relative);

}  // namespace hvx
