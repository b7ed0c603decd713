#include "support/ScriptedDialogs.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace hvx::test {

ScriptedDialogs::~ScriptedDialogs() {
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted box answer(s) never used";
  EXPECT_TRUE(files_.empty()) << files_.size() << " scripted file answer(s) never used";
  EXPECT_TRUE(printers_.empty()) << printers_.size() << " scripted print answer(s) never used";
}

ScriptedDialogs& ScriptedDialogs::answer(int classicAnswer) {
  answers_.push_back(classicAnswer);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::file(std::optional<QString> path) {
  files_.push_back(std::move(path));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::printer(std::optional<QString> name) {
  printers_.push_back(std::move(name));
  return *this;
}

int ScriptedDialogs::showMessage(const QString& text, int style, const QString& title) {
  boxes.push_back({text, style, title});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    switch (msg::buttonsOf(style)) {
      case msg::OkOnly: return msg::Ok;
      case msg::YesNo: return msg::No;
      default: return msg::Cancel;
    }
  }
  const int next = answers_.front();
  answers_.pop_front();
  return next;
}

std::optional<QString> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
  return nextFile(request, "open-file");
}

std::optional<QString> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
  return nextFile(request, "save-file");
}

std::optional<QString> ScriptedDialogs::nextFile(const FileDialogRequest& request, const char* kind) {
  fileRequests.push_back(request);
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog: " << request.title.toStdString();
    return std::nullopt;
  }
  auto next = files_.front();
  files_.pop_front();
  return next;
}

bool ScriptedDialogs::PrintDialog(QPrinter& printer, const QString& title) {
  printTitles.push_back(title);
  if (printers_.empty()) {
    ADD_FAILURE() << "unexpected print dialog: " << title.toStdString();
    return false;
  }
  const std::optional<QString> name = printers_.front();
  printers_.pop_front();
  if (!name) {
    return false;
  }
  printer.setPrinterName(*name);
  return true;
}

QStringList ScriptedDialogs::texts() const {
  QStringList all;
  for (const Shown& box : boxes) {
    all << box.text;
  }
  return all;
}

}  // namespace hvx::test
