#pragma once

#include <QString>

namespace hvx {

// The folder of the program's own files: Language/ and oem/ (and Data/ in
// the build tree). They lie beside the program file in the build tree, and
// in the installed layout in <prefix>/share/hvx-config beside <prefix>/bin,
// so that the program runs from the build tree, from any prefix and from a
// distribution package alike.
QString programFolder();
// The same for a program file in `executableFolder`.
QString programFolderOf(const QString& executableFolder);
// Where an installed program file in `executableFolder` finds its files.
QString installedFilesFolder(const QString& executableFolder);

// The folder where new projects go and the project dialogs start: the
// program folder's Data/ where the user may write in it (the build tree);
// otherwise, as for an installed program, the user's own
// $XDG_DATA_HOME/hvx-config/Data, made when it is first asked for.
QString dataFolder(const QString& programFolder);

// A path below the program folder, written with the classic backslashes
// ("\oem\user.oem") or with slashes.
QString programPath(const QString& programFolder, const QString& relative);

}  // namespace hvx
