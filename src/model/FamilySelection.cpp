/*
 * Gives a channel a new alarm type within its family and settles what element 1 holds afterwards.
 * When element 1's meaning changes, retypeWithinFamily saves its value in the memo slot of the old
 * meaning, then restores the new meaning's slot or takes a freshElement1 value. Each call leaves
 * the memo holding the new type and a copy of the record, which keepOnlyFor later compares
 * against.
 */
#include "model/FamilySelection.h"

#include "model/ChannelFields.h"

namespace hvx {
namespace {

std::size_t slot(Element1Meaning meaning) { return static_cast<std::size_t>(meaning); }

// Element 1 as type `code` without a remembered value takes it.
int32_t freshElement1(const Project& project, int code, int32_t element1) {
  switch (element1Meaning(code)) {
    case Element1Meaning::DisableChannel:
      return startRecord(project.DefaultParams, code)[field::DisableChannel];
    case Element1Meaning::FlashFlag: return element1 == 1 ? 1 : 0;
    case Element1Meaning::None: break;
  }
  return element1;
}

}  // namespace

FamilyRetype retypeWithinFamily(Project& project, int ch, int code, FamilyMemo& memo) {
  FamilyRetype result;
  if (!isChannel(ch)) {
    return result;
  }
  ChannelRecord& record = project.ChannelParams[ch];
  const int old = record[field::FuncType];
  // A memo from another channel, or one whose type no longer matches the record, is discarded
  // before it can restore anything.
  if (memo.channel != ch || memo.type != old) {
    memo = FamilyMemo{};
    memo.channel = ch;
  }
  if (old != code) {
    record[field::FuncType] = code;
    project.ChannelTypeBackup[ch] = static_cast<int16_t>(code);
    result.typeChanged = true;
  }
  int32_t& element1 = record[field::DisableChannel];
  const int32_t before = element1;
  const Element1Meaning from = element1Meaning(old);
  const Element1Meaning to = element1Meaning(code);
  if (from != to) {
    if (from != Element1Meaning::None) {
      memo.element1[slot(from)] = element1;
    }
    const int32_t kept = memo.element1[slot(to)];
    // A slot of -1 holds nothing, and None never restores: the byte then passes through
    // freshElement1 unchanged.
    element1 = kept >= 0 && to != Element1Meaning::None ? kept : freshElement1(project, code, element1);
  } else if (to == Element1Meaning::FlashFlag) {
    element1 = freshElement1(project, code, element1);
  }
  memo.type = code;
  memo.left = record;
  result.element1Changed = element1 != before;
  return result;
}

void FamilyMemo::keepOnlyFor(const Project& project, int ch) {
  if (ch != channel || !isChannel(ch) || project.ChannelParams[ch] != left) {
    *this = FamilyMemo{};
  }
}

FamilyRetype retypeWithinFamily(Project& project, int ch, int code) {
  FamilyMemo fresh;
  return retypeWithinFamily(project, ch, code, fresh);
}

}  // namespace hvx
