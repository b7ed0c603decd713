#pragma once

// The communication and SMS pages of the settings window.

#include "settings/controller/ControllerPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace hvx {

// Tag "ComSetup": device number and RS-485 role, the second port's function
// and baud rates, the radio modem central and substation settings.
class ComSetupPage : public ControllerPage {
  Q_OBJECT

 public:
  ComSetupPage(AppContext& ctx, QWidget* frame);
  void build() override;

  // The radio group boxes by their bit (1 = O--P .. 64 = C--D).
  static constexpr int kGroupBits[] = {64, 32, 16, 8, 4, 2, 1};

  // The radio modem frames Frame_Comm(1) (central) and Frame_Comm(2)
  // (substation), elements of the window's frame array.
  QGroupBox* radioCentralFrame() const { return Frame_Comm_1.widget(); }
  QGroupBox* radioSubstationFrame() const { return Frame_Comm_2.widget(); }

 private:
  void showCom2Choice(int selection);
  void deviceNumberChanged(PageScope& s, int before);
  void repairIfZero(const Control<KeyEntryBox>& box, int byte, bool withBeep);

  Control<QCheckBox> Ckk_484Master;
  Control<KeyEntryBox> T_DeviceNo;
  Control<KeyEntryBox> T_RM_noSlaves;
  Control<KeyEntryBox> Text1;
  Control<QComboBox> Combo_Com2Function;
  Control<QGroupBox> Frame_Comm_1;
  Control<QGroupBox> Frame_Comm_2;
  Control<KeyEntryBox> T_RM_turnaroundtime;
  Control<KeyEntryBox> T_RM_nosubstations;
  Control<KeyEntryBox> T_RM_MaxRespt;
  std::array<Control<QCheckBox>, 7> Check4;  // by the order of kGroupBits
  Control<KeyEntryBox> T_RM_wdtime;
};

// Tag "SMS_Setup": call-out and dial-in numbers, password, identification
// text, dial-out method and response time.
class SmsPage : public ControllerPage {
  Q_OBJECT

 public:
  SmsPage(AppContext& ctx, QWidget* frame);
  void build() override;

 public:
  // The dial-in frame Frame_SMS(1), an element of the window's frame array.
  QGroupBox* dialInFrame() const { return Frame_SMS_1.widget(); }

 private:
  // Enter in phone box i: an invalid number is emptied and the focus stays.
  bool phoneEnter(int i);
  // Leaving phone box i: an invalid number is emptied with a beep.
  void phoneLeave(int i);
  void emptyPhone(int i);

  std::array<Control<QLineEdit>, 8> Txt_PhoneNo;
  Control<KeyEntryBox> txt_SmsRespTime;
  Control<QGroupBox> Frame_SMS_1;
};

}  // namespace hvx
