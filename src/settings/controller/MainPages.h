#pragma once

// The about, main settings, advanced and language pages of the settings
// window.

#include "settings/controller/ControllerPage.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace hvx {

// Tag "omkring": the program's picture, version and the contact block.
class AboutPage : public ControllerPage {
  Q_OBJECT

 public:
  AboutPage(AppContext& ctx, QWidget* frame);
  void build() override;

  // The about text: an empty line, text 172, the product line, text 329, an
  // empty line and the contact block, one piece a line.
  static QString aboutText(const ProgramState& program);
};

// Tag "mainsetup": channel count, controller options, store interval, the
// controller's clock and the project description.
class MainSetupPage : public ControllerPage {
  Q_OBJECT

 public:
  MainSetupPage(AppContext& ctx, QWidget* frame);
  void build() override;

  // A status reply of the connected controller: the radio clock label (flag
  // 0x40, synchronised 0x8000) and whether it can store the channel states
  // (flag 0x80: Chk_Main(4) and T_Restore_Interval).
  void showDeviceFlags(uint16_t deviceFlags);
  // No controller answers any more.
  void showDeviceLost();
  // Command1: the window sets its caption (the time) on each tick.
  QPushButton* setClockButton() const { return Command1.widget(); }

  static constexpr int kDescriptionLength = 256;

 private:
  Control<QComboBox> Combo_NoChannels;
  std::array<Control<QCheckBox>, 5> Chk_Main;
  Control<KeyEntryBox> T_Restore_Interval;
  Control<QPushButton> Command1;
  Control<QLabel> Lbl_Funkuhr;
};

// Tag "advanced": counter, multiplexer and time on the bus.
class AdvancedPage : public ControllerPage {
  Q_OBJECT

 public:
  AdvancedPage(AppContext& ctx, QWidget* frame);
  void build() override;

 private:
  static void showChoice(const Control<QComboBox>& list, int selection);

  Control<QComboBox> Combo_Counter;
  Control<KeyEntryBox> T_CntVal;
  Control<QComboBox> Combo_MuxCount;
  Control<QComboBox> ComboTrivaneUr;
};

// Tag "setlanguage": the language file of each of the three slots.
class LanguagePage : public ControllerPage {
  Q_OBJECT

 public:
  LanguagePage(AppContext& ctx, QWidget* frame);
  void build() override;
  // The focus goes to the first Browse button once the page is shown.
  void focusFirst();

  void C_FindLang_Click(int Index);
  void C_langOk_Click();

 private:
  void showNames();

  std::array<Control<KeyEntryBox>, 3> T_Language;
  std::array<Control<QPushButton>, 3> C_FindLang;
};

}  // namespace hvx
