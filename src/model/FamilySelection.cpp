#include "model/FamilySelection.h"

#include "model/ChannelFields.h"

namespace hvx {

FamilyRetype retypeWithinFamily(Project& project, int ch, int code) {
  FamilyRetype result;
  if (ch < 0 || ch >= kChannels) {
    return result;
  }
  ChannelRecord& record = project.ChannelParams[ch];
  const int old = record[field::FuncType];
  if (old != code) {
    record[field::FuncType] = code;
    project.ChannelTypeBackup[ch] = static_cast<int16_t>(code);
    result.typeChanged = true;
  }
  int32_t& element1 = record[field::DisableChannel];
  const int before = element1;
  if (hasDisableChannel(code) && !hasDisableChannel(old)) {
    element1 = NoChannel;
  } else if (code == Intruder_Siren && element1 != 1) {
    element1 = 0;
  }
  result.element1Changed = element1 != before;
  return result;
}

}  // namespace hvx
