#pragma once

#include <QString>

namespace hvx {

// Removes the lock file at `path` when the process ends through exit()
// while the file still names this process. The port's and the instance's
// lock files are released by their owners' destructors on every normal end;
// this is for the end that skips them: Qt's X11 platform ends the program
// with exit(1) from inside the event loop when its connection to the display
// breaks (the X server ends, an ssh -X session drops), and every object of
// main() is left standing. A file taken over meanwhile by another process,
// or released and taken again, names another process and stays.
//
// The one piece of state the program keeps outside its objects: an exit
// handler reaches nothing else. Registering the same path again does nothing.
void removeAtExitWhileOwned(const QString& path);

// Removes the lock file at `path` when its first line, where QLockFile and
// the classic UUCP lock files write the owner, names process `pid`. What
// the exit handler does for each registered path; true when it removed one.
bool removeLockFileOwnedBy(const QString& path, qint64 pid);

}  // namespace hvx
