/*
 * Carries out every edit of the shared project. Each setter checks its index against its table,
 * stores the value, sets Modified and emits the signal the windows follow. An out-of-range index
 * returns with nothing stored or emitted. The cursor setters store only in-range values and never
 * touch Modified. Replacing the whole project emits projectReplaced first and sets Modified
 * afterwards, so repairs the windows make while they rebuild do not count as edits.
 */
#include "context/ProjectEditor.h"

#include "model/ChannelFields.h"
#include "model/LogicEditing.h"

#include <vector>

namespace hvx {
namespace {

// Valid element indices run from 0 to kRecordElements - 1, and a negative index is refused too.
bool isElement(int element) { return element >= 0 && element < kRecordElements; }

}  // namespace

ProjectEditor::ProjectEditor(Project& project, QObject* parent) : QObject(parent), project_(project) {}

void ProjectEditor::markModified() { project_.Modified = true; }

void ProjectEditor::markSaved() { project_.Modified = false; }

void ProjectEditor::setCurChannel(int ch) {
  if (isChannel(ch)) {
    project_.CurChannel = static_cast<uint8_t>(ch);
  }
}

// A matrix has a cell for each channel at most, eight to a group.
void ProjectEditor::setCurMatrixCell(int cell) {
  if (isChannel(cell)) {
    project_.CurMatrixCell = static_cast<uint8_t>(cell);
  }
}

void ProjectEditor::setCurMatrixGroup(int group) {
  // There is one group for each eight channels, so the group index runs from 0 to kChannels / 8 -
  // 1.
  if (group >= 0 && group < kChannels / 8) {
    project_.CurMatrixGroup = static_cast<uint8_t>(group);
  }
}

void ProjectEditor::setCurLogicBlock(int block) {
  if (block >= 0 && block < field::Logic::kBlocks) {
    project_.CurLogicBlock = static_cast<uint8_t>(block);
  }
}

// The flag is kept as a byte: 1 when shown, 0 when hidden.
void ProjectEditor::setShowTimeOnBus(bool shown) { project_.ShowTimeOnBus = shown ? 1 : 0; }

// An index outside its table stores nothing and announces nothing: no window
// shows such an entry, and the project did not change.

void ProjectEditor::setChannelElement(int ch, int element, int value) {
  if (!isChannel(ch) || !isElement(element)) {
    return;
  }
  // Only the low byte is kept, so 300 stores 44 and -1 stores 255.
  project_.ChannelParams[ch][element] = value & 0xFF;
  markModified();
  emit channelChanged(ch);
}

void ProjectEditor::setChannelRecord(int ch, const ChannelRecord& record) {
  if (!isChannel(ch)) {
    return;
  }
  project_.ChannelParams[ch] = record;
  markModified();
  emit channelChanged(ch);
}

void ProjectEditor::setChannelBlock(int ch, const BlockRecord& block) {
  if (!isChannel(ch)) {
    return;
  }
  project_.ChannelBlock[ch] = block;
  markModified();
  emit channelChanged(ch);
}

void ProjectEditor::setChannelDescription(int ch, int line, const QString& text) {
  if (!isChannel(ch) || (line != 0 && line != 1)) {
    return;
  }
  (line == 0 ? project_.ChannelDescription[ch] : project_.ChannelDescription2[ch]) = text;
  markModified();
  emit channelChanged(ch);
}

void ProjectEditor::setEventFlags(int ch, uint8_t flags) {
  if (!isChannel(ch)) {
    return;
  }
  project_.ChannelEventFlags[ch] = flags;
  markModified();
  emit channelChanged(ch);
}

void ProjectEditor::setGeneralSetting(int byte, int value) {
  if (byte < 0 || byte >= static_cast<int>(project_.GeneralSettings.size())) {
    return;
  }
  // The value is masked as in setChannelElement, so 256 stores 0.
  project_.GeneralSettings[byte] = static_cast<uint8_t>(value & 0xFF);
  markModified();
  emit controllerSettingsChanged();
}

void ProjectEditor::setGeneralText(int entry, const QString& text) {
  if (entry < 0 || entry >= static_cast<int>(project_.GeneralTexts.size())) {
    return;
  }
  project_.GeneralTexts[entry] = text;
  markModified();
  emit controllerSettingsChanged();
}

void ProjectEditor::setSmsIdText(const QString& text) {
  // With no index to check, the one text is always stored and announced.
  project_.SmsIdText = text;
  markModified();
  emit controllerSettingsChanged();
}

void ProjectEditor::setGroupText(int entry, const QString& text) {
  if (entry < 0 || entry >= static_cast<int>(project_.GroupTexts.size())) {
    return;
  }
  project_.GroupTexts[entry] = text;
  markModified();
  emit groupTextChanged(entry);
}

void ProjectEditor::setLogicRow(int row, const LogicRow& values) {
  if (row < 0 || row >= kLogicRowsUsed) {
    return;
  }
  project_.LogicRows[row] = values;
  // The row is stored first so that the refresh of the output flags sees it; the refresh returns
  // the channels whose mark changed.
  const std::vector<int> remarked = logic::refreshLogicOutputFlags(project_);
  markModified();
  emit logicChanged();
  // A tile shows whether a row drives its channel.
  for (int ch : remarked) {
    emit channelChanged(ch);
  }
}

void ProjectEditor::setLinks(int ch, const LinkRecord& links) {
  if (!isChannel(ch)) {
    return;
  }
  project_.ChannelLinks[ch] = links;
  markModified();
  emit linksChanged(ch);
}

void ProjectEditor::replaceProject(const Project& fresh, ProjectOrigin origin, bool modified) {
  // A project handed in that is the editor's own is not copied onto itself.
  if (&fresh != &project_) {
    project_ = fresh;
  }
  emit projectReplaced(origin);
  // Whatever the windows repaired while they rebuilt is part of the project
  // as it came.
  project_.Modified = modified;
}

void ProjectEditor::newProject(const Clock& clock) {
  NewProject_Defaults(project_, clock);
  emit projectReplaced(ProjectOrigin::New);
  // Modified is set after the announcement, as in replaceProject, so repairs made during the
  // rebuild leave the new project unmodified.
  project_.Modified = false;
}

}  // namespace hvx
