#pragma once

#include "model/ProgramState.h"

#include <QString>

class QWidget;

namespace hvx {

// Every entry control carries its classic Tag and help number as Qt dynamic
// properties, so that any widget class can have them without a subclass:
//   "Tag"            QString  the key the F1 help names the control by
//   "HelpContextID"  int      its entry in the help table (0 = none)
// A control without them has an empty Tag and help number 0.
inline constexpr const char* kTagProperty = "Tag";
inline constexpr const char* kHelpContextProperty = "HelpContextID";

void setControlTag(QWidget* control, const QString& tag);
QString controlTag(const QWidget* control);
void setHelpContextId(QWidget* control, int helpId);
int helpContextId(const QWidget* control);

// The focus routine every focus handler of the settings and tools windows
// runs first: the next digit typed replaces the value (`FirstKey`), a text
// box has its whole text selected, and `FocusTag` / `FocusHelpId` name the
// control for the F1 help.
void Select_FocusText(ProgramState& program, QWidget* obj);

}  // namespace hvx
