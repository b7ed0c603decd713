#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace hvx::test {

// Dialogs that answer from a script. Every box shown is recorded; a box or a
// file dialog with no scripted answer left fails the running test (and then
// answers as a person pressing Escape would, so the code under test goes on).
class ScriptedDialogs final : public Dialogs {
 public:
  struct Shown {
    QString text;
    int style = 0;
    QString title;
    // Escape or close-box presses the box ignored (a Yes/No question).
    int ignoredDismissals = 0;
  };

  ~ScriptedDialogs() override;

  // Queue the answer to the next message box (msg::Ok, msg::Yes, ...).
  ScriptedDialogs& answer(int classicAnswer);
  // Queue an Escape, or a click on the close box, for the next message box.
  // Where the box has an answer for it (msg::dismissAnswer) that is its
  // answer; a Yes/No question stays open and takes the next scripted answer.
  ScriptedDialogs& escape();
  ScriptedDialogs& closeBox();
  // Queue the result of the next file dialog; std::nullopt is a cancel.
  ScriptedDialogs& file(std::optional<QString> path);
  // Queue the answer to the next print dialog: the printer the user picks
  // (by its queue name), or std::nullopt for a cancel.
  ScriptedDialogs& printer(std::optional<QString> name);
  // Queue "Print to File (PDF)" for the next print dialog, into the file the
  // dialog proposes or into `path` typed over it (a relative one lands in
  // the home folder, as the dialog has it).
  ScriptedDialogs& printToFile(std::optional<QString> path = std::nullopt);
  // Queue the answer to the next device number dialog.
  ScriptedDialogs& deviceNumber(DeviceNumberAnswer answer);

  void Beep() override { ++beeps; }
  std::optional<QString> OpenFile(const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(const FileDialogRequest& request) override;
  bool PrintDialog(QPrinter& printer, const QString& title) override;
  DeviceNumberAnswer DeviceNumber(const DeviceNumberRequest& request) override;

  // Each message box is a window of its own while it is up: it takes the
  // activation from the window it was asked in, as a real box does.
  bool boxesTakeTheKeyboard = false;
  // File dialogs go to these instead of the script: the desktop tests hand
  // the real ones, which real keys answer.
  Dialogs* realFileDialogs = nullptr;

  // What was shown, in order.
  std::vector<Shown> boxes;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<QString> printTitles;
  // The PDF file each print dialog proposed (the printer's output file name
  // as the dialog got it).
  std::vector<QString> printFiles;
  std::vector<DeviceNumberRequest> deviceNumberRequests;
  int beeps = 0;

  bool allAnswersUsed() const {
    return answers_.empty() && files_.empty() && printers_.empty() && deviceNumbers_.empty();
  }
  QStringList texts() const;

 private:
  int showMessage(const QString& text, int style, const QString& title) override;
  // Both file dialogs: records the request and takes the next scripted file;
  // `kind` names the dialog in the failure when none is left.
  std::optional<QString> nextFile(const FileDialogRequest& request, const char* kind);
  std::deque<int> answers_;
  std::deque<std::optional<QString>> files_;
  struct PrintAnswer {
    enum class Kind { Cancel, Printer, File } kind = Kind::Cancel;
    std::optional<QString> name;  // the printer, or the file typed over the proposed one
  };
  std::deque<PrintAnswer> printers_;
  std::deque<DeviceNumberAnswer> deviceNumbers_;
};

}  // namespace hvx::test
