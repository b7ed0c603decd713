#pragma once

#include <QString>

namespace hvx {

// The folder of the program's own files: Language/ and oem/. They lie beside the program file in the build tree, and
// in the installed layout in <prefix>/share/hvx-config beside <prefix>/bin,
// so that the program runs from the build tree, from any prefix and from a
// distribution package alike.
QString programFolder();
// The same for a program file in `executableFolder`.
QString programFolderOf(const QString& executableFolder);
// Where an installed program file in `executableFolder` finds its files.
QString installedFilesFolder(const QString& executableFolder);

// The folder where new projects go and the project dialogs start, whatever
// the program's folder: the user's own $XDG_DATA_HOME/hvx-config-projects
// (normally ~/.local/share/hvx-config-projects), made when it is first asked
// for. Never beside the program: a build tree is deleted with the build, and
// the program's installed files are removed with the program. Installed into
// ~/.local, the program's own files are $XDG_DATA_HOME/hvx-config itself, so
// the projects take a name of their own rather than a folder inside it.
QString projectsFolder();

// A path below the program folder, written with the classic backslashes
// ("\oem\user.oem") or with slashes.
QString programPath(const QString& programFolder, const QString& relative);

}  // namespace hvx
