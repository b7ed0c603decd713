#pragma once

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace hvx {

// Message-box styles and answers keep their classic numbers, because the
// callers are written in them: the button set plus an icon.
namespace msg {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;

inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;

inline constexpr int buttonsOf(int style) { return style & 15; }
inline constexpr int iconOf(int style) { return style & 0x70; }

// The answer of Escape and of the close box: Cancel where the box has a
// Cancel button, OK where OK is its only button. A Yes/No question has none:
// it stays open until Yes or No is pressed, so that no reflex key can pass
// for No and throw away unsaved changes.
inline constexpr std::optional<int> dismissAnswer(int style) {
  switch (buttonsOf(style)) {
    case YesNo: return std::nullopt;
    case OkOnly: return Ok;
    default: return Cancel;
  }
}
}  // namespace msg

struct FileDialogRequest {
  QString title;
  // The classic form "Label (*.x16)|*.x16|All(*.*)|*.*"; converted for Qt.
  QString filter;
  // Folder or full path to start in; the file name part is preselected.
  QString start;
};

// The device number dialog, asked before a transfer when the controller that
// answers is the forwarding controller: the user picks the device behind it.
struct DeviceNumberRequest {
  QString caption;        // what the transfer does ("Write")
  QString label;          // the caption of the list, in the user's language
  int replyAddress = 32;  // the number the list shows at first
};

// Its answer: tag 1 = Ok, 2 = cancelled, and the device the transfer is to
// address (1..32), the number shown at first until the user picks another.
struct DeviceNumberAnswer {
  int tag = 2;
  int address = 32;
};

// Every modal question of the program goes through here, so that tests can
// answer it. A file dialog returns nothing when the user cancelled, which
// every caller takes as the end of the command.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  int MsgBox(const QString& text, int style = msg::OkOnly, const QString& title = {}) {
    return showMessage(text, style, title);
  }
  virtual void Beep() = 0;
  virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;
  // The print dialog for a job on `printer`: the user's choice of printer and
  // settings goes into it. False when the user cancelled; a Dialogs without
  // one cancels.
  virtual bool PrintDialog(QPrinter& /*printer*/, const QString& /*title*/) { return false; }
  // The device number dialog; a Dialogs without one cancels.
  virtual DeviceNumberAnswer DeviceNumber(const DeviceNumberRequest& request) {
    return {2, request.replyAddress};
  }
  // The parent for boxes and file dialogs.
  virtual void setParentWidget(QWidget*) {}

 protected:
  virtual int showMessage(const QString& text, int style, const QString& title) = 0;
};

// "A (*.x)|*.x|All(*.*)|*.*" -> "A (*.x);;All(*.*) (*)". A label that already
// names its pattern keeps its text; any other gets the pattern appended. The
// pattern "*.*" becomes "*", every file here (the label keeps its text).
QString qtFilterFromClassic(const QString& classic);

// Title used when a caller passes none.
QString defaultMsgTitle();

}  // namespace hvx
