/*
 * Maps each control's object name to a rule that picks where Enter goes next, from the project's
 * general-settings bytes and the caller's Chk_Main(4) flag. Each page's controls form a loop that
 * skips the boxes the bytes leave disabled or hidden; for example, T_DeviceNo goes to
 * Combo_Baud485 when the device number is 0. The map is built once, and enterTarget only looks a
 * name up and runs its rule.
 */
#include "settings/controller/EnterRules.h"

#include "model/ControllerSettings.h"
#include "model/GeneralSettings.h"

#include <functional>
#include <map>

namespace hvx {
namespace {

using Rule = std::function<QString(const EnterContext&)>;

QString element(const char* name, int index) {
  return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

int byteOf(const EnterContext& c, int byte) { return c.project.GeneralSettings[byte]; }

// Ckk_484Master stands ticked exactly while the controller is the RS-485
// master, and then T_DeviceNo is disabled.
QString masterOrDeviceNo(const EnterContext& c) {
  return gs::isRs485Master(static_cast<uint8_t>(byteOf(c, gs::DeviceNumber)))
             ? QStringLiteral("Ckk_484Master")
             : QStringLiteral("T_DeviceNo");
}

QString timeOnBusOrCounter(const EnterContext& c) {
  // ComboTrivaneUr is shown only after a time-on-bus channel opened the page.
  return c.project.ShowTimeOnBus != 0 ? QStringLiteral("ComboTrivaneUr") : QStringLiteral("Combo_Counter");
}

QString fixed(const char* name) { return QString::fromLatin1(name); }

const std::map<QString, Rule>& rules() {
  // A function-local static, so the map is built on the first call and shared by every later call;
  // the language runs this initialisation once even with concurrent first callers.
  static const std::map<QString, Rule> table = [] {
    std::map<QString, Rule> t;
    // A rule from `to` ignores the context; its captured pointer is a string literal, so it stays
    // valid for the program's life.
    auto to = [](const char* name) { return Rule([name](const EnterContext&) { return fixed(name); }); };

    // Main settings.
    t[QStringLiteral("Combo_NoChannels")] = to("Chk_Main_0");
    // Chk_Main_4 is visited only when the caller reports it enabled; otherwise Enter skips to
    // Chk_Main_1.
    t[QStringLiteral("Chk_Main_0")] = [](const EnterContext& c) {
      return c.storeStateEnabled ? fixed("Chk_Main_4") : fixed("Chk_Main_1");
    };
    // A set store-state byte skips T_Restore_Interval; with the byte 0 the interval box comes
    // next.
    t[QStringLiteral("Chk_Main_4")] = [](const EnterContext& c) {
      return byteOf(c, gs::StoreStateOnPowerFail) != 0 ? fixed("Chk_Main_1") : fixed("T_Restore_Interval");
    };
    t[QStringLiteral("T_Restore_Interval")] = to("Chk_Main_1");
    t[QStringLiteral("Chk_Main_1")] = to("Chk_Main_2");
    t[QStringLiteral("Chk_Main_2")] = to("Chk_Main_3");
    t[QStringLiteral("Chk_Main_3")] = to("Combo_NoChannels");

    // Advanced.
    t[QStringLiteral("Combo_Counter")] = [](const EnterContext& c) {
      return byteOf(c, gs::CounterMode) != 0 ? fixed("T_CntVal") : fixed("Combo_MuxCount");
    };
    // Without multiplexer inputs the delay list is skipped.
    t[QStringLiteral("Combo_MuxCount")] = [](const EnterContext& c) {
      return byteOf(c, gs::MuxCount) != 0 ? fixed("Combo_MuxDelay") : timeOnBusOrCounter(c);
    };
    t[QStringLiteral("ComboTrivaneUr")] = to("Combo_Counter");
    t[QStringLiteral("Combo_MuxDelay")] = timeOnBusOrCounter;
    t[QStringLiteral("T_CntVal")] = to("Chk_B1_reset");
    t[QStringLiteral("Chk_B1_reset")] = to("Combo_MuxCount");

    // Communication.
    t[QStringLiteral("Combo_Baud485")] = to("Check1");
    // Text1 is visited only while the Check1 byte is set.
    t[QStringLiteral("Check1")] = [](const EnterContext& c) {
      return byteOf(c, gs::Check1On) != 0 ? fixed("Text1") : fixed("Combo_Com2Function");
    };
    t[QStringLiteral("Text1")] = to("Combo_Com2Function");
    t[QStringLiteral("Combo_Com2Function")] = to("Combo_BaudCom2");
    // A second-port function outside the three cases gives an empty name, so Enter stays in the
    // baud list.
    t[QStringLiteral("Combo_BaudCom2")] = [](const EnterContext& c) {
      switch (byteOf(c, gs::Com2Function)) {
        case gs::Com2ModbusRtu: return masterOrDeviceNo(c);
        case gs::Com2RadioCentral: return fixed("T_RM_turnaroundtime");
        case gs::Com2RadioSubstation: return fixed("Check_RM_Maintain");
        default: return QString();
      }
    };
    // Only the radio central goes on to the substation count; Modbus RTU and radio substation
    // leave the radio block here.
    t[QStringLiteral("T_RM_turnaroundtime")] = [](const EnterContext& c) {
      switch (byteOf(c, gs::Com2Function)) {
        case gs::Com2RadioCentral: return fixed("T_RM_nosubstations");
        case gs::Com2ModbusRtu:
        case gs::Com2RadioSubstation: return masterOrDeviceNo(c);
        default: return QString();
      }
    };
    t[QStringLiteral("T_RM_nosubstations")] = [](const EnterContext& c) {
      return byteOf(c, gs::Com2Function) != gs::Com2RadioSubstation ? fixed("T_RM_MaxRespt")
                                                                    : fixed("T_DeviceNo");
    };
    // With MuxCount 0 the group boxes are skipped. Otherwise the walk enters at Check4_64 if its
    // box is enabled, else Check4_32, and falls back to Check4_16 without testing it.
    t[QStringLiteral("T_RM_MaxRespt")] = [](const EnterContext& c) {
      if (byteOf(c, gs::MuxCount) == 0) {
        return masterOrDeviceNo(c);
      }
      for (int bit : {64, 32}) {
        if (radioGroupBoxEnabled(c.project, bit)) {
          return element("Check4", bit);
        }
      }
      return element("Check4", 16);
    };
    // The boxes run down by halving bits: Check4_64 to Check4_32, down to Check4_2 to Check4_1,
    // and Check4_1 leaves through masterOrDeviceNo.
    for (int bit = 2; bit <= 64; bit *= 2) {
      t[element("Check4", bit)] = [bit](const EnterContext&) { return element("Check4", bit / 2); };
    }
    t[element("Check4", 1)] = masterOrDeviceNo;
    t[QStringLiteral("Check_RM_Maintain")] = [](const EnterContext& c) {
      // T_RM_wdtime is enabled exactly while the link is supervised.
      return byteOf(c, gs::RadioMaintain) != 0 ? fixed("T_RM_wdtime") : masterOrDeviceNo(c);
    };
    t[QStringLiteral("T_RM_wdtime")] = masterOrDeviceNo;
    // A master goes on to its slave count; any other device goes back to Combo_Baud485.
    t[QStringLiteral("Ckk_484Master")] = [](const EnterContext& c) {
      return gs::isRs485Master(static_cast<uint8_t>(byteOf(c, gs::DeviceNumber))) ? fixed("T_RM_noSlaves")
                                                                                  : fixed("Combo_Baud485");
    };
    t[QStringLiteral("T_DeviceNo")] = [](const EnterContext& c) {
      return byteOf(c, gs::DeviceNumber) != 0 ? fixed("Ckk_484Master") : fixed("Combo_Baud485");
    };
    t[QStringLiteral("T_RM_noSlaves")] = to("Combo_Baud485");

    // SMS: numbers 0..3, identification text, SIM erase, dial-out method,
    // response time, dial-in restriction, numbers 4..7, password option,
    // password, and back to number 0.
    for (int i = 0; i < 8; ++i) {
      // Numbers 0..2 and 4..6 step to the next number, 3 jumps to Txt_SmsIdInfo and 7 to
      // Chk_saftyPASSW. The name is computed here once and captured by value, so each of these
      // rules returns a fixed name.
      const QString next = i == 3   ? fixed("Txt_SmsIdInfo")
                           : i == 7 ? fixed("Chk_saftyPASSW")
                                    : element("Txt_PhoneNo", i + 1);
      t[element("Txt_PhoneNo", i)] = [next](const EnterContext&) { return next; };
    }
    t[QStringLiteral("Txt_SmsIdInfo")] = to("Chk_EraseSim");
    t[QStringLiteral("Chk_EraseSim")] = to("Combo_DialOutMethod");
    t[QStringLiteral("Combo_DialOutMethod")] = [](const EnterContext& c) {
      return byteOf(c, gs::DialOutMethod) != 0 ? fixed("txt_SmsRespTime") : fixed("Chk_saftyDialin");
    };
    t[QStringLiteral("txt_SmsRespTime")] = to("Chk_saftyDialin");
    // Restricted dial-in enters numbers 4..7 at Txt_PhoneNo_4; otherwise Enter goes straight to
    // the password option.
    t[QStringLiteral("Chk_saftyDialin")] = [](const EnterContext& c) {
      return byteOf(c, gs::DialInRestricted) != 0 ? element("Txt_PhoneNo", 4) : fixed("Chk_saftyPASSW");
    };
    t[QStringLiteral("Chk_saftyPASSW")] = [](const EnterContext& c) {
      return byteOf(c, gs::DialInPasswordOn) != 0 ? fixed("Txt_DialInPassword") : element("Txt_PhoneNo", 0);
    };
    t[QStringLiteral("Txt_DialInPassword")] = [](const EnterContext&) { return element("Txt_PhoneNo", 0); };
    return t;
  }();
  return table;
}

}  // namespace

// An unknown name gives an empty QString; a found rule may also return one.
QString enterTarget(const EnterContext& context, const QString& control) {
  const auto& table = rules();
  const auto found = table.find(control);
  return found == table.end() ? QString() : found->second(context);
}

}  // namespace hvx
