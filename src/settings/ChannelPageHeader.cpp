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

QLineEdit* ChannelPage::description(int Index) const {
  return Index == 0 || Index == 1 ? header_.Txt_Beskriv[static_cast<std::size_t>(Index)].widget() : nullptr;
}

void ChannelPage::Txt_Beskriv_Change(int Index) {
  // The row stored the line into the page's channel through the editor,
  // which set Modified and had the tile's tooltip follow.
  paintDescription(description(Index), true);
}

void ChannelPage::Txt_Beskriv_GotFocus(int Index) {
  paintDescription(description(Index), true);
}

// Leaving a line (the window's deactivation included) turns every double
// quote of the stored line into an apostrophe and every character without a
// Windows-1252 code into '?': project files cannot hold them.
// It acts on the channel the page was built for.
void ChannelPage::Txt_Beskriv_LostFocus(int Index) {
  QLineEdit* box = description(Index);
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
bool ChannelPage::headerEnter(const QWidget* control) {
  const auto& lines = header_.Txt_Beskriv;
  const auto& events = header_.Chk_EventSelect;
  auto shown = [](const ControlRef& c) {
    const QWidget* w = c.widget();
    return w != nullptr && !w->isHidden();
  };
  auto toMainWindow = [this] { emit mainWindowFocusRequested(); };
  if (control == lines[0].widget()) {
    paintDescription(lines[0].widget(), false);
    focusControl(lines[1]);
  } else if (control == lines[1].widget()) {
    paintDescription(lines[1].widget(), false);
    if (shown(events[0])) {
      focusControl(events[0]);
    } else {
      toMainWindow();
    }
  } else if (control == events[0].widget() && shown(events[1])) {
    focusControl(events[1]);
  } else if (control == events[0].widget() || control == events[1].widget()) {
    toMainWindow();
  } else {
    return false;
  }
  return true;
}

}  // namespace hvx
