#include "main_window/ChannelTypeRules.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "model/TypeDefaults.h"

#include <QChar>
#include <Qt>

#include <algorithm>
#include <vector>

namespace hvx {
namespace {

int typeOf(const Project& project, int ch) { return project.ChannelParams[ch][field::FuncType] & kTypeMask; }

// Types that have no picture of their own show the plain basic tile.
bool showsBasicTile(int t) { return t == 38 || t == 45 || t == 46 || t == 47 || (t >= 52 && t <= 59); }

// Gives the partner channel of a pair back as a free channel, with the
// record a freshly chosen free channel has.
void releasePartner(Project& project, int partner) {
  project.ChannelEventFlags[partner] = 0;
  startChannelRecord(project, partner, Basic1);
  project.ChannelBlock[partner] = project.DefaultBlock;
  project.ChannelTypeBackup[partner] = Basic1;
}

void claimPartner(Project& project, int partner, int headType) {
  const int partnerType = partnerTypeOf(headType);
  startChannelRecord(project, partner, partnerType);
  project.ChannelBlock[partner] = project.DefaultBlock;
  project.ChannelTypeBackup[partner] = static_cast<int16_t>(partnerType);
}

// The Qt key of a hot-key character: Qt names letter keys by their capital.
int qtKeyOfCharacter(int code) {
  if (code <= ' ' || code > 0xFFFF) {
    return 0;
  }
  return QChar(static_cast<char16_t>(code)).toUpper().unicode();
}

}  // namespace

bool isClaimedPartner(const Project& project, int ch) {
  if (!isChannel(ch) || ch == 0) {
    return false;
  }
  const int type = project.ChannelParams[ch][field::FuncType];
  return isPartner(type) && partnerTypeOf(project.ChannelParams[ch - 1][field::FuncType]) == type;
}

bool headsAPair(const Project& project, int ch) {
  return isChannel(ch) && isPairHead(project.ChannelParams[ch][field::FuncType]) &&
         isClaimedPartner(project, ch + 1);
}

PictureRef masterPicture(int curLanguage, bool useRealtime, bool masterFF) {
  if (curLanguage == 1) {
    if (useRealtime) {
      return masterFF ? image4(6) : image3(6);
    }
    return masterFF ? image4(5) : image3(5);
  }
  if (useRealtime) {
    return masterFF ? image4(7) : image3(7);
  }
  return masterFF ? image4(0) : image2(Master);
}

PictureRef masterPictureOf(const Project& project, int ch, int curLanguage) {
  const ChannelRecord& r = project.ChannelParams[ch];
  return masterPicture(curLanguage, r[field::Master::UseRealtime] != 0, r[field::Master::MasterFF] != 0);
}

TileLook tileRule(const Project& project, int ch, int curLanguage) {
  TileLook look;
  if (!isChannel(ch)) {
    look.visible = false;
    return look;
  }
  const int t = typeOf(project, ch);
  if (ch > project.lastChannel()) {
    look.picture = image2(t);
    look.visible = false;
    look.emptyToolTip = true;
    return look;
  }
  const int option = project.ChannelParams[ch][field::BasicOption];
  switch (t) {
    case Basic0: look.picture = option == 1 ? image3(0) : image2(Basic0); break;
    case Basic1: look.picture = option == 0 ? image2(Basic1) : image3(1); break;
    case Master: look.picture = masterPictureOf(project, ch, curLanguage); break;
    case RollerBlind_Pair:
    case RollerMaster_Pair:
      if (isClaimedPartner(project, ch)) {
        look.visible = false;
      } else {
        // No head owns it: hidden, the technician could neither reach nor
        // retype the channel. It shows what it is, as any type the grid
        // cannot use.
        look.picture = image2(t);
      }
      break;
    case RollerMaster: look.picture = curLanguage == 1 ? image3(4) : image2(RollerMaster); break;
    case RadioGroup:
      look.picture = image2(RadioGroup);
      look.enabled = false;
      break;
    case kFirstInvalidType:
      // Only a damaged or foreign file holds it. Its own picture and name
      // tell the technician so; keeping the old tile would show another
      // project's channel.
      look.invalid = true;
      look.picture = image2(kFirstInvalidType);
      break;
    default: look.picture = image2(showsBasicTile(t) ? Basic1 : t); break;
  }
  return look;
}

QString tileToolTip(const Project& project, const ProgramState& program, int ch) {
  if (!isChannel(ch)) {
    return {};
  }
  QString tip;
  if (project.LogicOutputFlag[ch]) {
    tip = QStringLiteral("!! ");
  }
  tip += Num_2_Channel(ch) + QStringLiteral(": ") + program.text(kTextTypeNameBase + typeOf(project, ch));
  const QString& description = project.ChannelDescription[ch];
  if (!description.isEmpty()) {
    tip += QStringLiteral(" >> ") + description;
  }
  return tip;
}

const PopupItem* findPopupItem(int item) {
  for (const PopupItem& entry : kPopupItems) {
    if (entry.item == item) {
      return &entry;
    }
  }
  return nullptr;
}

int typeOfPopupItem(int item) {
  const PopupItem* entry = findPopupItem(item);
  return entry ? entry->type : -1;
}

bool pairTypeAllowedOn(int ch) { return ch >= 0 && ch % 2 == 0 && ch + 1 < kChannels; }

bool commonSirenAllowed(const Project& project, int cur) {
  int siren = -1;
  for (int ch = 0; ch <= project.lastChannel(); ++ch) {
    if (project.ChannelParams[ch][field::FuncType] == CommonSiren) {
      siren = ch;
    }
  }
  return siren < 0 || siren == cur;
}

bool isSingleUseType(int type) {
  static constexpr std::array<int, 11> kSingleUse = {16, 17, 18, 21, 22, 23, 24, 34, 35, 36, 37};
  return std::find(kSingleUse.begin(), kSingleUse.end(), type) != kSingleUse.end();
}

bool isFixedType(int type) { return type == TimeOnBus || type == Multiplexer; }

bool isReservedType(int type) { return isFixedType(type) || type == RadioSubstation || type == RadioGroup; }

PopupStates popupStatesFor(const Project& project, int cur) {
  PopupStates states;
  states.pairTypes = pairTypeAllowedOn(cur);
  states.commonSiren = commonSirenAllowed(project, cur);
  states.copy = !isChannel(cur) || !isSingleUseType(project.ChannelParams[cur][field::FuncType]);
  return states;
}

TypeAssignment assignChannelType(Project& project, int ch, int type) {
  TypeAssignment result;
  if (!isChannel(ch) || !isValidType(type) || isClaimedPartner(project, ch)) {
    return result;
  }
  if (isPairHead(type) && !pairTypeAllowedOn(ch)) {
    return result;
  }
  result.applied = true;
  // Only a partner that really belongs to this head is given back: a head
  // from a foreign file without its partner (on 127, say) frees nothing.
  if (headsAPair(project, ch)) {
    releasePartner(project, ch + 1);
    result.partnerReleased = true;
  }
  startChannelRecord(project, ch, type);
  project.ChannelBlock[ch] = project.DefaultBlock;
  project.ChannelBlock[ch][0] = 0;
  if (isPairHead(type)) {
    claimPartner(project, ch + 1, type);
    result.partnerClaimed = true;
  }
  project.ChannelEventFlags[ch] = 0;
  project.ChannelParams[ch][field::FuncType] = type;
  project.ChannelTypeBackup[ch] = static_cast<int16_t>(type);
  return result;
}

int reserveRadioGroups(Project& project) {
  if (project.GeneralSettings[gs::Com2Function] != gs::Com2RadioCentral) {
    return 0;
  }
  const uint8_t mask = project.GeneralSettings[gs::RadioGroupMask];
  int reset = 0;
  // Bit 64 holds rows C-D (16..31), each lower bit the next two rows; bit 1
  // holds O-P (112..127). Bit 128 names no group.
  for (int bit = 6; bit >= 0; --bit) {
    if ((mask & (1 << bit)) == 0) {
      continue;
    }
    const int first = 16 * (7 - bit);
    for (int ch = first; ch < first + 16; ++ch) {
      // A channel the group already holds keeps its record: what it carried
      // before the central took the group back is what Modbus gives back.
      if (project.ChannelParams[ch][field::FuncType] == RadioGroup) {
        continue;
      }
      project.ChannelParams[ch] = project.DefaultParams;
      project.ChannelParams[ch][field::FuncType] = RadioGroup;
      ++reset;
    }
  }
  return reset;
}

HotKeyTable buildHotKeys(const ProgramState& program) {
  HotKeyTable keys{};
  for (const HotKeyRow& row : kHotKeyRows) {
    const QString text = program.text(row.text) + QLatin1Char(row.letter);
    keys[row.entry] = text.at(0).unicode();
  }
  return keys;
}

std::array<int, kHotKeyEntries> hotKeyQtKeys(const HotKeyTable& hotKeys) {
  std::array<int, kHotKeyEntries> keys{};
  // With Ctrl the copy and paste keys are tried before any hot key, and the
  // entries after them in table order.
  std::vector<int> taken = {Qt::Key_C, Qt::Key_V};
  for (const HotKeyRow& row : kHotKeyRows) {
    const int key = qtKeyOfCharacter(hotKeys[row.entry]);
    if (row.entry == kHotKeyExit) {
      keys[row.entry] = key;  // the only key of the Alt table
      continue;
    }
    if (key == 0 || std::find(taken.begin(), taken.end(), key) != taken.end()) {
      continue;
    }
    keys[row.entry] = key;
    taken.push_back(key);
  }
  return keys;
}

}  // namespace hvx
