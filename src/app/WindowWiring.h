#pragma once

namespace hvx {

class F_main;
class F_options;
class F_Tools;

// The one place where the windows meet. Each window asks the others through
// its own signals and offers what they may ask of it as public methods; this
// connects the two sides, and nothing else connects them. It also installs
// the windows' application-wide key filters (the main window's hot keys, the
// settings window's key preview), which no window installs itself. Start-up calls it
// once for the program's windows; a test that runs windows side by side
// calls it as start-up does.
//
// What any window changes in the project reaches the others through the
// project's editor (context/ProjectEditor.h), which each window follows
// itself from its constructor: no window asks another to redraw.
//
// What the windows use that is no window (the device link, the dialog
// layer, the port opener, the printer query, the clock) they are given
// directly: start-up hands it to each.
void connectWindows(F_main& main, F_options& options, F_Tools& tools);

}  // namespace hvx
