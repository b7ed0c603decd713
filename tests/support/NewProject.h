#pragma once

#include "model/Project.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>

namespace hvx::test {

// The moment the tests' new projects are made at, unless a test names its own.
inline QDateTime projectMadeAt() { return QDateTime(QDate(2027, 1, 4), QTime(8, 0)); }

// A new project as the program makes one, stamped with `madeAt`. On the heap:
// a Project is large.
inline std::unique_ptr<Project> newProject(const QDateTime& madeAt = projectMadeAt()) {
  auto project = std::make_unique<Project>();
  NewProject_Defaults(*project, [madeAt] { return madeAt; });
  return project;
}

}  // namespace hvx::test
