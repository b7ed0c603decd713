#pragma once

// The channel page on real windows: the main, settings and tools windows,
// connected as start-up connects them, over one project in which channel c holds type c (0..63, the pair
// partners included) and channel 64 holds the unknown code 200.

#include "app/WindowWiring.h"
#include "main_window/F_main.h"
#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "settings/ChannelPage.h"
#include "settings/F_options.h"
#include "support/ProjectFixture.h"
#include "tools/F_Tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace hvx::test {

class ChannelPageTest : public ProjectFixture {
 protected:
  static constexpr int kUnknownChannel = 64;

  ChannelPageTest() : ProjectFixture(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9))) {
    for (int n = 0; n <= kLastText; ++n) {
      program.Texts[n] = QStringLiteral("T%1").arg(n);
    }
    for (int code = 0; code < 64; ++code) {
      putType(code, code);
    }
    putType(kUnknownChannel, 200);
    project.Modified = false;
  }

  void SetUp() override {
    main = std::make_unique<F_main>(context);
    options = std::make_unique<F_options>(context);
    tools = std::make_unique<F_Tools>(context);
    connectWindows(*main, *options, *tools);
    options->selectPage(F_options::Page::Channel);
    options->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options.get()));
    options->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(options.get()));
  }

  void TearDown() override {
    tools.reset();
    options.reset();
    main.reset();
  }

  void putType(int ch, int type) {
    project.ChannelParams[ch][0] = type;
    project.ChannelTypeBackup[ch] = static_cast<int16_t>(type);
  }

  // Builds the channel page of channel ch, as a tile click does.
  void build(int ch) {
    project.CurChannel = static_cast<uint8_t>(ch);
    options->showPage(F_options::Page::Channel);
  }

  ChannelPage& page() { return *options->channelPage(); }
  template <class W>
  W* get(const QString& name) {
    return page().table().get<W>(name);
  }
  QWidget* control(const QString& name) { return page().table().widget(name); }

  bool shown(const QString& name) {
    QWidget* w = control(name);
    return w != nullptr && w->isVisibleTo(options.get());
  }
  bool enabled(const QString& name) {
    QWidget* w = control(name);
    return w != nullptr && w->isEnabled();
  }
  bool checked(const QString& name) {
    auto* b = get<QAbstractButton>(name);
    return b != nullptr && b->isChecked();
  }
  // The text of a label, or else of a button.
  QString caption(const QString& name) {
    if (auto* label = get<QLabel>(name)) {
      return label->text();
    }
    auto* b = get<QAbstractButton>(name);
    return b != nullptr ? b->text() : QStringLiteral("<none>");
  }

  // Every week-program hour of channel ch unset, as a new real-time channel has them.
  void clearWeekPrograms(int ch) {
    namespace wp = field::WeekProgram;
    for (int p = 0; p < wp::kPrograms; ++p) {
      project.ChannelParams[ch][wp::base(p) + wp::ProgDays] = 0;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOnHour] = wp::kUnusedHour;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOnMinute] = 0;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOffHour] = wp::kUnusedHour;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOffMinute] = 0;
    }
  }

  QString focused() const {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName() : QString();
  }

  // Gives a box the focus (its focus routine runs) and types keys into it.
  void focusBox(const QString& name) {
    QWidget* box = control(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus()) << name.toStdString();
  }
  void type(const QString& name, std::initializer_list<Qt::Key> keys) {
    for (Qt::Key key : keys) {
      QTest::keyClick(control(name), key);
    }
  }
  QString text(const QString& name) {
    auto* edit = get<QLineEdit>(name);
    return edit != nullptr ? edit->text() : QStringLiteral("<none>");
  }

  std::unique_ptr<F_main> main;
  std::unique_ptr<F_options> options;
  std::unique_ptr<F_Tools> tools;
};

}  // namespace hvx::test
