#include "settings/TabOrder.h"

#include <array>

namespace hvx {
namespace {

// --- The channel page ---------------------------------------------------------

constexpr auto kBasic =
    std::to_array<const char*>({"Chk_Basic_0", "Chk_Basic_1", "Chk_Basic_2", "Txt_BasicNet", "Txt_BasicCh"});

constexpr auto kTimer =
    std::to_array<const char*>({"O_TimerMode_0", "O_TimerMode_1", "Chk_TimPuls", "Timer_Enable", "TimerTid_0",
                                "TimerTid_1", "TimerTid_2", "TimerTid_3", "TimerTid_4", "TimerTid_5"});

// The type options, then the fields of each type (one sub-frame shows at a
// time): the disable channel, the arming times, the siren, the call-out.
constexpr auto kIntruder = std::to_array<const char*>(
    {"O_tyv_8", "O_tyv_9", "O_tyv_10", "O_tyv_11", "O_tyv_27", "O_tyv_12", "O_tyv_13", "Txt_Intruder_5",
     "Txt_Intruder_0", "Txt_Intruder_1", "Txt_Intruder_2", "Chk_TyvM_Blink", "Txt_Intruder_3",
     "Cmd_Tyv_BlinkSet", "Txt_Intruder_4"});

// The matrix, then the master's boxes as Enter takes them.
constexpr auto kMasterFunction =
    std::to_array<const char*>({"I_Master", "Chk_masterFF", "Chk_masterRt", "Cmd_viewRt"});

// Program by program: the on time, the off time, the days.
constexpr auto kWeekPrograms = std::to_array<const char*>({
    // clang-format off
    "HourOn_0", "MinutOn_0", "HourOFF_0", "MinutOFF_0",
    "DaysSet1_0", "DaysSet1_1", "DaysSet1_2", "DaysSet1_3", "DaysSet1_4", "DaysSet1_5", "DaysSet1_6", "DaysSet1_7",
    "HourOn_1", "MinutOn_1", "HourOFF_1", "MinutOFF_1",
    "DaysSet2_0", "DaysSet2_1", "DaysSet2_2", "DaysSet2_3", "DaysSet2_4", "DaysSet2_5", "DaysSet2_6", "DaysSet2_7",
    "HourOn_2", "MinutOn_2", "HourOFF_2", "MinutOFF_2",
    "DaysSet3_0", "DaysSet3_1", "DaysSet3_2", "DaysSet3_3", "DaysSet3_4", "DaysSet3_5", "DaysSet3_6", "DaysSet3_7",
    "HourOn_3", "MinutOn_3", "HourOFF_3", "MinutOFF_3",
    "DaysSet4_0", "DaysSet4_1", "DaysSet4_2", "DaysSet4_3", "DaysSet4_4", "DaysSet4_5", "DaysSet4_6", "DaysSet4_7",
    // clang-format on
});

constexpr auto kWater =
    std::to_array<const char*>({"O_vand_14", "O_vand_15", "O_vand_16", "O_vand_17", "O_vand_18",
                                "T_VandDisable", "T_VandResetTid", "T_VandsireneTid", "T_VandViderTid"});

constexpr auto kSmoke =
    std::to_array<const char*>({"O_roeg_19", "O_roeg_20", "O_roeg_21", "O_roeg_22", "O_roeg_23",
                                "T_RoegDisable", "T_RoegReset", "T_RoegsireneTid", "T_RoegViderTid"});

// The detector's channel and delay, or the siren's time, then the mode list.
constexpr auto kIsa =
    std::to_array<const char*>({"O_ISA_32", "O_ISA_33", "O_ISA_34", "O_ISA_35", "O_ISA_36", "O_ISA_37",
                                "T_ISADisable", "T_ISAondelay", "T_ISAsirenetid", "Combo_ISAOpmode"});

// Line by line: an alarm's box, then its siren time.
constexpr auto kCommonSiren = std::to_array<const char*>(
    {"C_FaellesSirene_0", "T_FaellessireneTid_0", "C_FaellesSirene_1", "T_FaellessireneTid_1",
     "C_FaellesSirene_2", "T_FaellessireneTid_2", "C_FaellesSirene_3", "T_FaellessireneTid_3"});

constexpr auto kMotion = std::to_array<const char*>(
    {"Chk_MotionInAlarm", "Txt_MotionPulses", "TimerTid_6", "TimerTid_7", "TimerTid_8"});

constexpr auto kRollerBlind = std::to_array<const char*>(
    {"T_RollUpTime", "T_RollReverse", "Chk_MitLamel", "Option1", "Option2", "T_Vorrang"});

constexpr auto kRollerMaster = std::to_array<const char*>(
    {"IRm", "Opt_RollMaster_0", "Opt_RollMaster_1", "Txt_Rm_RollTime", "Txt_RM_RevTim"});

// Down the range (the left column) before the external limit (the right).
constexpr auto kVantrel = std::to_array<const char*>(
    {"Opt_Vantrel_48", "Opt_Vantrel_49", "Opt_Vantrel_50", "Opt_Vantrel_51", "Txt_Vantrel_0",
     "Chk_VantrelOutCtrl", "Txt_Vantrel_1", "Txt_Vantrel_2", "CHk_ExternLim", "Txt_Vantrel_Ext_Net",
     "Txt_Vantrel_Ext_Ch", "Txt_Setpoint_0", "Txt_Setpoint_1", "Chk_ExchLim", "Chk_Vantrel_Lim2",
     "Txt_Setpoint_2", "Txt_Setpoint_3", "Txt_Vantrel_3"});

constexpr auto kHeader = std::to_array<const char*>(
    {"Txt_Beskriv_0", "Txt_Beskriv_1", "Chk_EventSelect_0", "Chk_EventSelect_1", "Cmd_Links"});

// --- The controller-wide pages -------------------------------------------------

// Enter takes the store-state box and its interval right after the first
// option box; the clock button and the description come last.
constexpr auto kMainSetup =
    std::to_array<const char*>({"Combo_NoChannels", "Chk_Main_0", "Chk_Main_4", "T_Restore_Interval",
                                "Chk_Main_1", "Chk_Main_2", "Chk_Main_3", "Command1", "T_generelBeskriv"});

constexpr auto kAdvanced = std::to_array<const char*>(
    {"Combo_Counter", "T_CntVal", "Chk_B1_reset", "Combo_MuxCount", "Combo_MuxDelay", "ComboTrivaneUr"});

// The RS-485 port as Enter takes it (the device number before the master
// box, the slave count after it), the second port, then the frame of its
// function: the central's times and groups, the substation's supervision.
constexpr auto kComm = std::to_array<const char*>(
    {"T_DeviceNo",    "Ckk_484Master",      "T_RM_noSlaves",  "Combo_Baud485",       "Check1",
     "Text1",         "Combo_Com2Function", "Combo_BaudCom2", "T_RM_turnaroundtime", "T_RM_nosubstations",
     "T_RM_MaxRespt", "Check4_64",          "Check4_32",      "Check4_16",           "Check4_8",
     "Check4_4",      "Check4_2",           "Check4_1",       "Check_RM_Maintain",   "T_RM_wdtime"});

constexpr auto kSms = std::to_array<const char*>(
    {"Txt_PhoneNo_0", "Txt_PhoneNo_1", "Txt_PhoneNo_2", "Txt_PhoneNo_3", "Txt_SmsIdInfo", "Chk_EraseSim",
     "Combo_DialOutMethod", "txt_SmsRespTime", "Chk_saftyDialin", "Txt_PhoneNo_4", "Txt_PhoneNo_5",
     "Txt_PhoneNo_6", "Txt_PhoneNo_7", "Chk_saftyPASSW", "Txt_DialInPassword"});

constexpr auto kLanguage =
    std::to_array<const char*>({"T_Language_0", "C_FindLang_0", "T_Language_1", "C_FindLang_1",
                                "T_Language_2", "C_FindLang_2", "C_langOk"});

constexpr auto kRuns = std::to_array<TabRun>({{"Frame_BasicChtype", kBasic},
                                              {"Frame_Timer", kTimer},
                                              {"Frame_Intruder", kIntruder},
                                              {"Frame_MasterFunction", kMasterFunction},
                                              {"Frame_RealTime_Setup", kWeekPrograms},
                                              {"Frame_VandAlarm_Setup", kWater},
                                              {"Frame_RoegAlarm_Setup", kSmoke},
                                              {"Frame_ISAalarm_Setup", kIsa},
                                              {"Frame_CombiSiren_Setup", kCommonSiren},
                                              {"Frame_Motion", kMotion},
                                              {"Frame_RollerBlind_Setup", kRollerBlind},
                                              {"Frame_RollMaster", kRollerMaster},
                                              {"Frame_Vantrel", kVantrel},
                                              {"F_beskrivelse", kHeader},
                                              {"Frame_Main_Setup", kMainSetup},
                                              {"Frame_advanced", kAdvanced},
                                              {"Frame_Comm", kComm},
                                              {"Frame_SMS", kSms},
                                              {"Frame_SelectLanguage", kLanguage}});

}  // namespace

std::span<const TabRun> settingsTabOrder() { return kRuns; }

}  // namespace hvx
