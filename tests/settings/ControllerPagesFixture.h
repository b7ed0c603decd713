#pragma once

#include "settings/Bindings.h"
#include "settings/F_options.h"

#include "LayoutCheck.h"
#include "support/SettingsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace hvx::test {

// Stores a controller setting byte as a file would.
inline void setByte(Project& p, int byte, int value) {
  p.GeneralSettings[byte] = static_cast<uint8_t>(value);
}

// The settings window on a new project with the shipped English texts and
// the program's own pictures, beside a stand-in main window.
class ControllerPagesTest : public SettingsContextTest {
 protected:
  ControllerPagesTest() {
    // The pictures as the build places them beside the program.
    context.programFolder = QStringLiteral(HVX_SOURCE_DIR "/assets");
    EXPECT_TRUE(loadShippedTexts(program, QStringLiteral("English")));
    mainWindow.setObjectName(QStringLiteral("F_main"));
    mainWindow.resize(300, 200);
  }

  // The window's key preview goes on the application as start-up puts it.
  void SetUp() override {
    window = std::make_unique<F_options>(context);
    window->setMainWindow(&mainWindow);
    qApp->installEventFilter(window->keyPreviewFilter());
  }

  using Page = F_options::Page;

  // Builds the page, as an opener does.
  void build(Page page) { window->showPage(page); }

  // Builds the page and makes the window active, so that its controls take
  // the focus and the keys.
  void open(Page page) {
    build(page);
    activate(*window);
  }

  QWidget* control(const QString& name) const {
    BindingTable* table = window->pageTable(window->page());
    QWidget* w = table != nullptr ? table->widget(name) : nullptr;
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  template <class W>
  W* get(const char* name) const {
    W* w = qobject_cast<W*>(control(QString::fromLatin1(name)));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // What a control shows, as one text: a list its entry, a box its text, a
  // check box "ticked" or "clear".
  static QString shown(const QWidget* w) {
    if (const auto* list = qobject_cast<const QComboBox*>(w)) return list->currentText();
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) return box->text();
    if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
      return check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) return text->toPlainText();
    return QString();
  }

  // Puts the focus on a control, as a click or Tab would (its focus
  // routine runs).
  void focus(const char* name) {
    QWidget* w = control(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr);
    if (w->hasFocus()) {
      w->clearFocus();  // so that it gets the focus afresh
    }
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(w->hasFocus()) << name;
  }

  // The user picks entry `index` of a list: the list gets the focus first.
  void choose(const char* name, int index) {
    focus(name);
    auto* list = get<QComboBox>(name);
    list->setCurrentIndex(index);
    emit list->activated(index);
  }

  // Keys typed into the focused control.
  static void type(const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) {
      QTest::keyClick(QApplication::focusWidget(), *k);
    }
  }
  static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
  static QString focusName() {
    const QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName() : QString();
  }

  QWidget mainWindow{nullptr, Qt::Window};
  std::unique_ptr<F_options> window;
};

}  // namespace hvx::test
