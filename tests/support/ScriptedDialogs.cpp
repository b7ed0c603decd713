/*
 * Implements the scripted Dialogs double: the builder methods queue answers in four queues, and
 * each dialog override records what it was asked and then takes the front of its own queue. An
 * empty queue adds a non-fatal test failure and returns a fallback, so the code under test keeps
 * running. Message boxes also take the Escape and close-box markers from the same queue as the
 * classic answers: msg::dismissAnswer turns a marker into an answer where the box style has one,
 * and otherwise the box counts it as ignored and reads on. The destructor reports every queue that
 * was not used up.
 */
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QPrinter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// The dismissals in the answer queue, beside the classic answers (1..7).
constexpr int kEscape = -1;
// Both markers are negative, so showMessage can tell them from any classic answer in the same
// queue.
constexpr int kCloseBox = -2;

// Only called with one of the two markers; any value but kEscape prints as the close box.
const char* dismissalName(int gesture) { return gesture == kEscape ? "Escape" : "the close box"; }

}  // namespace

ScriptedDialogs::~ScriptedDialogs() {
  // Non-fatal checks, so every queue with leftovers is reported, not only the first.
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted box answer(s) never used";
  EXPECT_TRUE(files_.empty()) << files_.size() << " scripted file answer(s) never used";
  EXPECT_TRUE(printers_.empty()) << printers_.size() << " scripted print answer(s) never used";
  EXPECT_TRUE(deviceNumbers_.empty()) << deviceNumbers_.size() << " scripted device number(s) never used";
}

ScriptedDialogs& ScriptedDialogs::answer(int classicAnswer) {
  answers_.push_back(classicAnswer);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::escape() { return answer(kEscape); }

ScriptedDialogs& ScriptedDialogs::closeBox() { return answer(kCloseBox); }

ScriptedDialogs& ScriptedDialogs::file(std::optional<QString> path) {
  files_.push_back(std::move(path));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::printer(std::optional<QString> name) {
  const PrintAnswer::Kind kind = name ? PrintAnswer::Kind::Printer : PrintAnswer::Kind::Cancel;
  printers_.push_back({kind, std::move(name)});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::printToFile(std::optional<QString> path) {
  printers_.push_back({PrintAnswer::Kind::File, std::move(path)});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::deviceNumber(DeviceNumberAnswer answer) {
  deviceNumbers_.push_back(answer);
  return *this;
}

DeviceNumberAnswer ScriptedDialogs::DeviceNumber(const DeviceNumberRequest& request) {
  // Recorded before the queue is looked at, so an unexpected dialog still shows up in
  // deviceNumberRequests.
  deviceNumberRequests.push_back(request);
  if (deviceNumbers_.empty()) {
    ADD_FAILURE() << "unexpected device number dialog: " << request.caption.toStdString();
    return {2, request.replyAddress};  // cancelled, as Escape would
  }
  const DeviceNumberAnswer answer = deviceNumbers_.front();
  deviceNumbers_.pop_front();
  return answer;
}

// Trace for a Yes/No box with the queue [Escape, Yes]: Escape is taken, dismissAnswer(style) has
// no value, ignoredDismissals becomes 1, then Yes is returned. On a box whose style does have a
// dismissal answer, that Escape would have returned that answer at once.
int ScriptedDialogs::showMessage(const QString& text, int style, const QString& title) {
  boxes.push_back({text, style, title});
  // The window lives only for this call and is closed before any answer is taken, so the
  // activation comes back before the caller sees the result.
  if (boxesTakeTheKeyboard) {
    QWidget box;
    box.setWindowTitle(title);
    box.resize(120, 60);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box)) << "the box did not take the keyboard";
    box.close();
  }
  // Stays 0 while no marker has been taken; neither marker is 0, so it picks which of the two
  // failures to report.
  int lastIgnored = 0;
  while (!answers_.empty()) {
    const int next = answers_.front();
    answers_.pop_front();
    if (next != kEscape && next != kCloseBox) {
      return next;
    }
    if (const std::optional<int> answer = msg::dismissAnswer(style)) {
      return *answer;
    }
    // back() is this box, which was pushed at the top of the call.
    ++boxes.back().ignoredDismissals;
    lastIgnored = next;
  }
  if (lastIgnored != 0) {
    ADD_FAILURE() << "message box left open after " << dismissalName(lastIgnored) << ": "
                  << text.toStdString();
  } else {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
  }
  // As a person pressing Escape would, where that answers; a Yes/No
  // question has to be answered, and No goes on with the least.
  return msg::dismissAnswer(style).value_or(msg::No);
}

std::optional<QString> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
  // With real dialogs the request is recorded here and files_ is left alone; otherwise nextFile
  // records it, so each request is recorded exactly once.
  if (realFileDialogs != nullptr) {
    fileRequests.push_back(request);
    return realFileDialogs->OpenFile(request);
  }
  return nextFile(request, "open-file");
}

std::optional<QString> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
  if (realFileDialogs != nullptr) {
    fileRequests.push_back(request);
    return realFileDialogs->SaveFile(request);
  }
  return nextFile(request, "save-file");
}

std::optional<QString> ScriptedDialogs::nextFile(const FileDialogRequest& request, const char* kind) {
  fileRequests.push_back(request);
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog: " << request.title.toStdString();
    return std::nullopt;
  }
  // Taken apart rather than copied whole: GCC's optimiser sees the empty
  // optional's QString as read uninitialised in a copy (a false
  // maybe-uninitialized warning that breaks -Werror Release builds).
  const bool chosen = files_.front().has_value();
  // Moves the path out of the front entry before it is popped; a queued std::nullopt becomes a
  // cancel.
  QString path = chosen ? std::move(*files_.front()) : QString();
  files_.pop_front();
  if (!chosen) {
    return std::nullopt;
  }
  return path;
}

bool ScriptedDialogs::PrintDialog(QPrinter& printer, const QString& title) {
  printTitles.push_back(title);
  // Taken before any answer is applied, so it is the proposed name even on a cancel or an
  // unexpected dialog.
  printFiles.push_back(printer.outputFileName());
  if (printers_.empty()) {
    ADD_FAILURE() << "unexpected print dialog: " << title.toStdString();
    return false;
  }
  const PrintAnswer answer = printers_.front();
  printers_.pop_front();
  // The printer as Qt's print dialog leaves it: a printer chosen prints
  // there and into no file; the PDF entry prints into the file of its field.
  switch (answer.kind) {
    case PrintAnswer::Kind::Cancel: return false;
    case PrintAnswer::Kind::Printer:
      // name holds a value here: printer() sets Kind::Printer only when a name is given.
      printer.setPrinterName(*answer.name);
      printer.setOutputFileName(QString());
      return true;
    case PrintAnswer::Kind::File: {
      // Example: printToFile("out.pdf") turns a proposed "/tmp/x.pdf" into home + "/out.pdf". With
      // printToFile() the proposed name is kept, and it is prefixed with the home folder only if
      // it is itself relative.
      QString path = answer.name.value_or(printer.outputFileName());
      if (QDir::isRelativePath(path)) {
        path = QDir::homePath() + QLatin1Char('/') + path;
      }
      printer.setPrinterName(QString());
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      return true;
    }
  }
  // Reached only when kind holds a value outside the enum.
  return false;
}

// The texts in the order the boxes were shown.
QStringList ScriptedDialogs::texts() const {
  QStringList all;
  for (const Shown& box : boxes) {
    all << box.text;
  }
  return all;
}

}  // namespace hvx::test
