#pragma once

// A project carried through a saved file and through the controller's memory
// image, for tests that check an edit arrives in both unchanged.

#include "model/ProgramState.h"
#include "model/Project.h"
#include "platform/SettingsStore.h"
#include "storage/DeviceImage.h"
#include "storage/ProjectFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hvx::test {

// The project as a save and a load into a new project give it back.
inline Project throughProjectFile(Project project, const Clock& clock, SettingsStore& settings) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/round.x16");
  EXPECT_TRUE(SaveProjectFile(path, project, settings).ok()) << "save";
  Project start;
  NewProject_Defaults(start, clock);
  Project reloaded;
  const ProjectFileResult read = LoadProjectFile(path, start, reloaded, settings);
  EXPECT_TRUE(read.ok()) << read.detail.toStdString();
  return reloaded;
}

// The project as a write to the controller and a read back give it.
inline Project throughDeviceImage(Project project, const LanguageTable& texts, const Clock& clock) {
  const DeviceImageTexts imageTexts = deviceImageTexts(texts);
  prepareDeviceWrite(project, imageTexts, clock());
  const DeviceImage image = encodeDeviceImage(project, imageTexts);
  Project decoded;
  NewProject_Defaults(decoded, clock);
  decodeDeviceImage(image, decoded);
  return decoded;
}

}  // namespace hvx::test
