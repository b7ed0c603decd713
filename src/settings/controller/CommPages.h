#pragma once

// The communication and SMS pages of the settings window.

#include "settings/controller/ControllerPage.h"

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

 private:
  void showCom2Choice(int selection);
  void deviceNumberChanged(PageScope& s, int before);
  void repairIfZero(const char* box, int byte, bool withBeep);
};

// Tag "SMS_Setup": call-out and dial-in numbers, password, identification
// text, dial-out method and response time.
class SmsPage : public ControllerPage {
  Q_OBJECT

 public:
  SmsPage(AppContext& ctx, QWidget* frame);
  void build() override;

 private:
  // Enter in phone box i: an invalid number is emptied and the focus stays.
  bool phoneEnter(int i);
  // Leaving phone box i: an invalid number is emptied with a beep.
  void phoneLeave(int i);
  void emptyPhone(int i);
};

}  // namespace hvx
