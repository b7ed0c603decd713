#pragma once

// The numbers of the language texts the program shows, each named once for
// what the text says. The numbers are those of the shipped language files
// (assets/Language/*.dat); a language file keeps them, so a number here never
// changes. A name ending in "Base" starts a run of texts chosen by adding a
// code to it (type code, weekday); the base itself need not be a text.
//
// The table is looked up through ProgramState::text(int).

namespace hvx {

// Menus, window captions and the items they share.
inline constexpr int kTextAbout = 0;
inline constexpr int kTextFile = 1;
inline constexpr int kTextNew = 2;
inline constexpr int kTextOpen = 3;
inline constexpr int kTextSave = 4;
inline constexpr int kTextReadFromController = 5;
inline constexpr int kTextWriteToController = 6;
inline constexpr int kTextExit = 7;
inline constexpr int kTextEditMenu = 8;
inline constexpr int kTextBasicSetup = 9;
inline constexpr int kTextLogicBlocks = 10;
inline constexpr int kTextViewMenu = 11;
inline constexpr int kTextLanguage = 12;
inline constexpr int kTextPrint = 13;
inline constexpr int kTextHolidays = 14;
inline constexpr int kTextSetUp = 15;
inline constexpr int kTextComPortMenu = 16;
inline constexpr int kTextHelp = 17;
inline constexpr int kTextAboutMenu = 18;
inline constexpr int kTextDeviceNo = 19;
inline constexpr int kTextSaveAs = 31;
inline constexpr int kTextOpenFile = 32;
inline constexpr int kTextGroupOn = 164;
inline constexpr int kTextGroupOff = 165;
inline constexpr int kTextGroupNotDriven = 166;
inline constexpr int kTextCopy = 184;
inline constexpr int kTextPaste = 185;
inline constexpr int kTextGeneralHelp = 199;
inline constexpr int kTextSmsAndTelephone = 210;
inline constexpr int kTextChannelList = 259;
inline constexpr int kTextMasterChannels = 260;
inline constexpr int kTextWeekPrograms = 261;
inline constexpr int kTextPrintLogicBlocks = 262;
inline constexpr int kTextFirmwareUpdate = 298;
inline constexpr int kTextCopyKey = 352;   // the letter after Ctrl for copy
inline constexpr int kTextPasteKey = 353;  // the letter after Ctrl for paste
inline constexpr int kTextCtrlPrefix = 360;
inline constexpr int kTextAltPrefix = 361;
inline constexpr int kTextToolsMenu = 373;

// The hot-key letters of the menus: the first character of each text is the
// letter taken with Ctrl (Alt for Exit). Text 343 belongs to no command.
inline constexpr int kTextHotKeyBasicSetup = 340;
inline constexpr int kTextHotKeyLogicBlocks = 341;
inline constexpr int kTextHotKeyHolidays = 342;
inline constexpr int kTextHotKeySms = 344;
inline constexpr int kTextHotKeyNew = 345;
inline constexpr int kTextHotKeyOpen = 346;
inline constexpr int kTextHotKeySave = 347;
inline constexpr int kTextHotKeySaveAs = 348;
inline constexpr int kTextHotKeyRead = 349;
inline constexpr int kTextHotKeyWrite = 350;
inline constexpr int kTextHotKeyExit = 351;

// Items of the channel-type popup that have a caption of their own; the
// alarm families and the roller types share their names with the pages, and
// the motion, light and analogue items show their type's name.
inline constexpr int kTextPopupMono = 20;
inline constexpr int kTextPopupFlipFlop = 21;
inline constexpr int kTextPopupTimer = 22;
inline constexpr int kTextPopupRealTime = 23;
inline constexpr int kTextPopupMaster = 24;
inline constexpr int kTextPopupCommonSiren = 28;
inline constexpr int kTextPopupBasic = 30;
inline constexpr int kTextPopupBasicType28 = 33;
inline constexpr int kTextPopupBasicType29 = 34;
inline constexpr int kTextCountersAndMultiplexer = 388;
inline constexpr int kTextCommunication = 389;
inline constexpr int kTextExternalLinks = 411;

// Function types: the name of type code c is kTextTypeNameBase + c.
inline constexpr int kTextTypeNameBase = 100;
inline constexpr int kTextIntruderAlarm = 27;
inline constexpr int kTextRollerBlind = 35;
inline constexpr int kTextRollerMaster = 39;

// Labels of the channel pages and the reports.
inline constexpr int kTextDescription = 38;
inline constexpr int kTextOn = 40;
inline constexpr int kTextOff = 41;
inline constexpr int kTextHour = 42;
inline constexpr int kTextMinute = 43;
inline constexpr int kTextDays = 44;
inline constexpr int kTextMondayShort = 45;  // Mo, Tu, .. Su are 45 .. 51
inline constexpr int kTextPulseTime = 58;
inline constexpr int kTextPauseTime = 59;
inline constexpr int kTextTrigger = 60;
inline constexpr int kTextSeconds = 61;        // "sec."
inline constexpr int kTextSecondsColumn = 62;  // "Sec.", a column head
inline constexpr int kTextHolidayShort = 64;
inline constexpr int kTextSimultaneously = 69;
inline constexpr int kTextDisableChannel = 78;
inline constexpr int kTextDisarmTime = 81;
inline constexpr int kTextSirenTime = 82;
inline constexpr int kTextCallOutDelay = 83;
inline constexpr int kTextArmingDelay = 84;
inline constexpr int kTextAlarmSeconds = 85;  // "sec." beside the alarm times
inline constexpr int kTextResetTime = 89;
inline constexpr int kTextLogicBlock = 90;
inline constexpr int kTextInput1 = 91;
inline constexpr int kTextInput2 = 92;
inline constexpr int kTextFunction = 93;
inline constexpr int kTextOutput = 94;
inline constexpr int kTextNotes = 95;
inline constexpr int kTextSequentially = 98;
inline constexpr int kTextTimeOnBus = 130;
inline constexpr int kTextMultiplexer = 131;
inline constexpr int kTextHolidayHeading = 197;
inline constexpr int kTextLimits = 203;
inline constexpr int kTextLimitsInverted = 204;
inline constexpr int kTextRange = 205;
inline constexpr int kTextCallOutNumbers = 211;
inline constexpr int kTextDialInNumbers = 212;
inline constexpr int kTextDialInPassword = 213;
inline constexpr int kTextDialOutMethod = 214;
inline constexpr int kTextVoiceCall = 215;
inline constexpr int kTextSms = 216;
inline constexpr int kTextInputs = 250;
inline constexpr int kTextDelay = 251;
inline constexpr int kTextChannel = 252;
inline constexpr int kTextSettings = 253;
inline constexpr int kTextHms = 255;
inline constexpr int kTextChannels = 258;
inline constexpr int kTextMonth = 263;
inline constexpr int kTextDate = 264;
inline constexpr int kTextFrom = 265;
inline constexpr int kTextTo = 266;
inline constexpr int kTextTime = 267;
inline constexpr int kTextStateOn = 268;
inline constexpr int kTextStateOff = 269;
inline constexpr int kTextEnabledByChannel = 275;
inline constexpr int kTextUseInIntruderAlarm = 285;
inline constexpr int kTextPriority = 287;
inline constexpr int kTextUp = 288;
inline constexpr int kTextDown = 289;
inline constexpr int kTextOnDelay = 290;
inline constexpr int kTextOffDelay = 291;
inline constexpr int kTextWithSlats = 296;
inline constexpr int kTextReverseDelay = 297;
inline constexpr int kTextPage = 300;
inline constexpr int kTextRunTime = 301;
inline constexpr int kTextReverseTime = 302;
inline constexpr int kTextMs = 303;
inline constexpr int kTextDetectionPulses = 308;
inline constexpr int kTextSmsResponseTime = 317;
inline constexpr int kTextSmsIdentification = 319;
inline constexpr int kTextNetChannel = 412;

// Headings, options and labels of the channel panels.
inline constexpr int kTextFunctionHeading = 70;  // "Function" above a family's type options
inline constexpr int kTextWaterAlarm = 25;
inline constexpr int kTextSmokeAlarm = 26;
inline constexpr int kTextIsaAlarm = 29;
inline constexpr int kTextTimerMode = 55;
// Timer modes: the caption of mode m (on/off delay, impulser, ..) is kTextTimerModeBase + m.
inline constexpr int kTextTimerModeBase = 56;
inline constexpr int kTextControlledChannels = 68;
inline constexpr int kTextPassiveDetector = 71;
inline constexpr int kTextActiveDetector = 72;
inline constexpr int kTextManualArming = 73;
inline constexpr int kTextDoorSwitchArming = 74;
inline constexpr int kTextSiren = 75;
inline constexpr int kTextCallOut = 76;
inline constexpr int kTextCodeLockArming = 77;
inline constexpr int kTextMode = 79;
inline constexpr int kTextUseWeekPrograms = 80;
inline constexpr int kTextReset = 86;
inline constexpr int kTextAutoReset = 87;
inline constexpr int kTextNormal = 88;
inline constexpr int kTextAcknowledge = 96;
inline constexpr int kTextLampTest = 97;
inline constexpr int kTextFlipFlop = 102;  // the master's flip-flop box
inline constexpr int kTextOptions = 202;
inline constexpr int kTextInvertLimits = 242;
inline constexpr int kTextMeasuringRange = 244;
inline constexpr int kTextSecondLimitPair = 245;
inline constexpr int kTextMinimum = 271;
inline constexpr int kTextMaximum = 272;
inline constexpr int kTextLowerLimit = 273;
inline constexpr int kTextUpperLimit = 274;
inline constexpr int kTextLightMeter = 276;
inline constexpr int kTextWindMeter = 277;
inline constexpr int kTextTemperature = 278;
inline constexpr int kTextGeneralSensor = 279;
inline constexpr int kTextControlOutput = 281;
inline constexpr int kTextLowerLimitInverted = 283;
inline constexpr int kTextUpperLimitInverted = 284;
inline constexpr int kTextShowWeekPrograms = 286;  // "Week programs...", a button
inline constexpr int kTextOnePulse = 292;
inline constexpr int kTextFlash = 293;
inline constexpr int kTextFlashPattern = 294;
inline constexpr int kTextFlashInterval = 295;
inline constexpr int kTextRollerMasterHeading = 304;
inline constexpr int kTextRollerMasterHint = 305;
inline constexpr int kTextInverted = 311;
inline constexpr int kTextExternalLimit = 312;
inline constexpr int kTextExternalSource = 313;
inline constexpr int kTextEventSelection1 = 322;
inline constexpr int kTextEventSelection2 = 323;
inline constexpr int kTextOtherNetChannel = 414;

// Labels of the controller-wide pages.
inline constexpr int kTextChannelCount = 37;
inline constexpr int kTextMultiplexerInputs = 52;
inline constexpr int kTextMultiplexerDelay = 53;
inline constexpr int kTextTimeOnBusGroup = 54;
inline constexpr int kTextStoreInterval = 63;
inline constexpr int kTextReservedChannelsNote = 196;
inline constexpr int kTextControllerOption1 = 306;
inline constexpr int kTextControllerOption2 = 363;
inline constexpr int kTextControllerOption3 = 206;
inline constexpr int kTextControllerOption4 = 387;
inline constexpr int kTextCounterRange = 310;
inline constexpr int kTextDialIn = 314;
inline constexpr int kTextDialInPasswordOn = 315;
inline constexpr int kTextDialInListedOnly = 316;
inline constexpr int kTextEraseSim = 320;
inline constexpr int kTextRs485Master = 326;
inline constexpr int kTextRs485Baud = 327;
inline constexpr int kTextCom2Baud = 390;
inline constexpr int kTextRadioCentral = 392;
inline constexpr int kTextSubstationCount = 393;
inline constexpr int kTextTurnaroundTime = 394;
inline constexpr int kTextMaxResponseTime = 395;
inline constexpr int kTextSlaveCount = 396;
inline constexpr int kTextCom2Function = 397;
inline constexpr int kTextRadioChannelGroups = 398;
inline constexpr int kTextSuperviseRadioLink = 402;
inline constexpr int kTextInterval = 403;
inline constexpr int kTextRadioSubstation = 404;
inline constexpr int kTextCounterValue = 405;
inline constexpr int kTextKeepAlive = 415;
inline constexpr int kTextStoreStatesOnPowerFail = 416;
inline constexpr int kTextProjectDescription = 417;
inline constexpr int kTextModbusRtu = 421;
inline constexpr int kTextCom2RadioCentral = 422;
inline constexpr int kTextCom2RadioSubstation = 423;
inline constexpr int kTextB1ResetsCounters = 447;

// What the controller's memory image carries in the program's language.
inline constexpr int kTextDeviceMessage = 318;  // "Message from the bus controller:"
inline constexpr int kTextAlarmRaised = 324;
inline constexpr int kTextAlarmCleared = 325;

// Weekday names: weekday 1 (Sunday) .. 7 (Saturday) is kTextWeekdayBase + weekday.
inline constexpr int kTextWeekdayBase = 188;

// Project commands and their questions.
inline constexpr int kTextSaveBeforeNew = 167;
inline constexpr int kTextSaveFirst = 168;
inline constexpr int kTextSaveBeforeQuit = 169;
inline constexpr int kTextReallyQuit = 170;
inline constexpr int kTextNotAProjectFile = 171;
inline constexpr int kTextLastProgrammed = 186;
inline constexpr int kTextProjectNotSaved = 440;
inline constexpr int kTextNotAFile = 441;
inline constexpr int kTextFileNotOpened = 450;
inline constexpr int kTextTextsCut = 445;  // a load cut texts to what the program keeps

// The program's own settings file.
inline constexpr int kTextSettingsUnreadable = 434;
inline constexpr int kTextSettingsNotKept = 446;

// Why a file could not be written.
inline constexpr int kTextWriteProtected = 436;
inline constexpr int kTextNoRoom = 437;
inline constexpr int kTextFolderMissing = 438;

// Printing.
inline constexpr int kTextNothingToPrint = 270;
inline constexpr int kTextPrintFailed = 449;

// Help.
inline constexpr int kTextNoHelp = 200;

// About and settings pages.
inline constexpr int kTextProgramLine = 172;
inline constexpr int kTextContactIntro = 329;
inline constexpr int kTextSetClock = 391;
inline constexpr int kTextSubstationQuestion = 401;
inline constexpr int kTextUsesOwnLink = 407;
inline constexpr int kTextAdd = 419;
inline constexpr int kTextRemove = 420;

// The language file itself.
inline constexpr int kTextFormatTag = 330;
inline constexpr int kTextLanguageName = 331;

// The device link, its status lines and the transfers.
inline constexpr int kTextClose = 174;
inline constexpr int kTextWriteQuestion = 176;
inline constexpr int kTextPortNotOpened = 177;
inline constexpr int kTextWrongModel = 179;
inline constexpr int kTextWritten = 181;
inline constexpr int kTextNoAnswer = 182;
inline constexpr int kTextNewerFirmware = 309;
inline constexpr int kTextOffline = 362;
inline constexpr int kTextOnline = 364;
inline constexpr int kTextValue = 365;
inline constexpr int kTextInputValue = 366;
inline constexpr int kTextState = 367;
inline constexpr int kTextNoModem = 385;
inline constexpr int kTextModemReady = 386;
inline constexpr int kTextReadingDevice = 408;
inline constexpr int kTextWritingDevice = 409;
inline constexpr int kTextTransferStopped = 435;
inline constexpr int kTextTransferLock = 439;
inline constexpr int kTextNoRadioClock = 442;
inline constexpr int kTextRadioNoSignal = 443;
inline constexpr int kTextRadioSynced = 444;
inline constexpr int kTextWrongDeviceType = 448;

// Firmware update.
inline constexpr int kTextFirmwareLabel = 368;
inline constexpr int kTextControllerMark = 369;  // "(controller)"
inline constexpr int kTextTypeAndVersion = 370;
inline constexpr int kTextSecondVersion = 371;
inline constexpr int kTextChooseFile = 372;
inline constexpr int kTextDownload = 374;
inline constexpr int kTextProgramFirmware = 375;
inline constexpr int kTextFirmwareRejected = 376;
inline constexpr int kTextFirmwareMatches = 377;
inline constexpr int kTextConfirmDownload = 378;
inline constexpr int kTextFirmwareInFile = 380;
inline constexpr int kTextInvalid = 381;
inline constexpr int kTextStoreError = 382;  // status 3
inline constexpr int kTextNotReady = 383;
inline constexpr int kTextDataRejected = 384;  // status 4
inline constexpr int kTextStoreFailed = 418;   // status 5

}  // namespace hvx
