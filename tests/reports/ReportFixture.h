#pragma once

#include "model/ProgramState.h"
#include "model/Project.h"
#include "reports/RecordingSink.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace hvx::test {

// How much lower than a 300-twip icon a 10 pt and a 9 pt text stand to end
// with it: recording metrics make "Hg" 23 twips a point high.
inline constexpr double kD10 = 300 - 230;
inline constexpr double kD9 = 300 - 207;

// A new project whose language texts are "t<number>", so that every text a
// report prints names the entry it came from, and a recording sink.
class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    NewProject_Defaults(project, [this] { return now; });
    for (int i = 0; i <= kLastText; ++i) {
      program.Texts[static_cast<size_t>(i)] = QStringLiteral("t%1").arg(i);
    }
    program.ProjectTitle = QStringLiteral("Plant.x16");
  }

  const RecordingSink::Op& textOp(const QString& t, int page = -1) {
    const RecordingSink::Op* op = sink.findText(t, page);
    if (op == nullptr) {
      ADD_FAILURE() << "no text " << t.toStdString();
      static const RecordingSink::Op none;
      return none;
    }
    return *op;
  }

  // Gives channel ch a type straight in the tables, as a file would.
  void setType(int ch, int type) { project.ChannelParams[ch][0] = type; }

  // The y of the body row r on the common grid.
  static double row(double r) { return layout::rowY(r); }

  QDateTime now{QDate(2024, 3, 4), QTime(10, 20, 30)};
  Project project;
  ProgramState program;
  RecordingSink sink;
};

}  // namespace hvx::test
