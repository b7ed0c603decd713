// ChannelPage (settings/ChannelPage.h), continued:
// the channel header: the two description lines, the event boxes and the
// end of the page's Enter chains.

#include "model/EntrySteps.h"
#include "settings/ChannelPage.h"
#include "widgets/TextRefill.h"

#include <QLineEdit>
#include <QPalette>

namespace hvx {
namespace {

// Cyan while a description line is edited or has the focus.
void paintDescription(QWidget* box, bool editing) {
  if (box == nullptr) {
    return;
  }
  QPalette palette;
  if (editing) {
    palette.setColor(QPalette::Base, QColor(0, 255, 255));
  }
  box->setPalette(palette);
}

}  // namespace

void ChannelPage::Txt_Beskriv_Change(int Index) {
  // The row stored the line into the page's channel through the editor,
  // which set Modified and had the tile's tooltip follow.
  paintDescription(control(arrayName("Txt_Beskriv", Index)), true);
}

void ChannelPage::Txt_Beskriv_GotFocus(int Index) {
  paintDescription(control(arrayName("Txt_Beskriv", Index)), true);
}

// Leaving a line (the window's deactivation included) turns every double
// quote of the stored line into an apostrophe and every character without a
// Windows-1252 code into '?': project files cannot hold them.
// It acts on the channel the page was built for.
void ChannelPage::Txt_Beskriv_LostFocus(int Index) {
  auto* box = get<QLineEdit>(arrayName("Txt_Beskriv", Index));
  paintDescription(box, false);
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const QString& stored =
      Index == 0 ? ctx_.project.ChannelDescription[ch] : ctx_.project.ChannelDescription2[ch];
  QString line = stored;
  if (StripForFile(line) != stored) {
    ctx_.editor.setChannelDescription(ch, Index, line);
  }
  if (box != nullptr && box->text() != line) {
    const QSignalBlocker blocker(box);
    refillText(*box, line, true);
  }
}

// Enter in the header: line 1, line 2, the event boxes that are shown, then
// the main window.
bool ChannelPage::headerEnter(QWidget* control) {
  const QString name = control->objectName();
  auto shown = [this](const QString& n) {
    QWidget* w = this->control(n);
    return w != nullptr && !w->isHidden();
  };
  auto toMainWindow = [this] { emit mainWindowFocusRequested(); };
  if (name == arrayName("Txt_Beskriv", 0)) {
    paintDescription(control, false);
    focusControl(arrayName("Txt_Beskriv", 1));
  } else if (name == arrayName("Txt_Beskriv", 1)) {
    paintDescription(control, false);
    if (shown(arrayName("Chk_EventSelect", 0))) {
      focusControl(arrayName("Chk_EventSelect", 0));
    } else {
      toMainWindow();
    }
  } else if (name == arrayName("Chk_EventSelect", 0) && shown(arrayName("Chk_EventSelect", 1))) {
    focusControl(arrayName("Chk_EventSelect", 1));
  } else if (name == arrayName("Chk_EventSelect", 0) || name == arrayName("Chk_EventSelect", 1)) {
    toMainWindow();
  } else {
    return false;
  }
  return true;
}

}  // namespace hvx
