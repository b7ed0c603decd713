#include "context/AppContext.h"
#include "context/ProjectEditor.h"
#include "model/GeneralSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace hvx {
namespace {

// The windows read the project through their context; only the editor,
// which marks and announces, may write it. A window that writes a table
// directly does not compile.
static_assert(std::is_same_v<decltype(AppContext::project), const Project&>,
              "AppContext::project must be a reference to a const Project");

// Every announcement the editor makes, counted, with the arguments of the
// last one.
class Announcements {
 public:
  explicit Announcements(ProjectEditor& editor) {
    add("channelChanged", editor, &ProjectEditor::channelChanged);
    add("channelsChanged", editor, &ProjectEditor::channelsChanged);
    add("masterGroupChanged", editor, &ProjectEditor::masterGroupChanged);
    add("controllerSettingsChanged", editor, &ProjectEditor::controllerSettingsChanged);
    add("groupTextChanged", editor, &ProjectEditor::groupTextChanged);
    add("logicChanged", editor, &ProjectEditor::logicChanged);
    add("linksChanged", editor, &ProjectEditor::linksChanged);
    add("projectReplaced", editor, &ProjectEditor::projectReplaced);
    add("languageChanged", editor, &ProjectEditor::languageChanged);
  }

  // "name(arg, ...)" of every announcement made, in name order.
  std::string made() const {
    std::string out;
    for (const auto& [name, spy] : spies_) {
      for (const QList<QVariant>& args : *spy) {
        out += (out.empty() ? "" : " ") + name + "(";
        for (qsizetype i = 0; i < args.size(); ++i) {
          // The origin of a replaced project is an enum without names.
          const QString arg = args[i].toString();
          out += (i > 0 ? "," : "") + (arg.isEmpty() ? std::to_string(args[i].toInt()) : arg.toStdString());
        }
        out += ")";
      }
    }
    return out;
  }

 private:
  template <class Signal>
  void add(const std::string& name, ProjectEditor& editor, Signal signal) {
    spies_[name] = std::make_unique<QSignalSpy>(&editor, signal);
  }

  std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

class ProjectEditorTest : public ::testing::Test {
 protected:
  Project project;
  ProjectEditor editor{project};
};

TEST_F(ProjectEditorTest, EachSetterStoresMarksModifiedAndAnnouncesWhatChanged) {
  struct Case {
    const char* what;
    std::function<void(ProjectEditor&)> edit;
    std::function<bool(const Project&)> stored;
    std::string announced;
  };
  LogicRow row{1, 2, 3, 4};
  ChannelRecord record{};
  record[0] = 7;
  record[31] = 9;
  BlockRecord block{};
  block[3] = 0x55;
  LinkRecord links{};
  links[0] = 0x81;
  const Case cases[] = {
      {"a record element, kept to a byte", [](ProjectEditor& e) { e.setChannelElement(5, 3, 0x1FF); },
       [](const Project& p) { return p.ChannelParams[5][3] == 0xFF; }, "channelChanged(5)"},
      {"a whole record", [&](ProjectEditor& e) { e.setChannelRecord(127, record); },
       [&](const Project& p) { return p.ChannelParams[127] == record; }, "channelChanged(127)"},
      {"a block", [&](ProjectEditor& e) { e.setChannelBlock(2, block); },
       [&](const Project& p) { return p.ChannelBlock[2] == block; }, "channelChanged(2)"},
      {"the first description line", [](ProjectEditor& e) { e.setChannelDescription(4, 0, "hall"); },
       [](const Project& p) {
         return p.ChannelDescription[4] == "hall" && p.ChannelDescription2[4].isEmpty();
       },
       "channelChanged(4)"},
      {"the second description line", [](ProjectEditor& e) { e.setChannelDescription(4, 1, "door"); },
       [](const Project& p) {
         return p.ChannelDescription2[4] == "door" && p.ChannelDescription[4].isEmpty();
       },
       "channelChanged(4)"},
      {"the event flags", [](ProjectEditor& e) { e.setEventFlags(9, 0xC0); },
       [](const Project& p) { return p.ChannelEventFlags[9] == 0xC0; }, "channelChanged(9)"},
      {"a controller-wide byte", [](ProjectEditor& e) { e.setGeneralSetting(gs::DeviceNumber, 12); },
       [](const Project& p) { return p.GeneralSettings[gs::DeviceNumber] == 12; },
       "controllerSettingsChanged()"},
      {"a controller-wide text", [](ProjectEditor& e) { e.setGeneralText(15, "pin"); },
       [](const Project& p) { return p.GeneralTexts[15] == "pin"; }, "controllerSettingsChanged()"},
      {"the SMS identity", [](ProjectEditor& e) { e.setSmsIdText("villa"); },
       [](const Project& p) { return p.SmsIdText == "villa"; }, "controllerSettingsChanged()"},
      {"a logic block's name", [](ProjectEditor& e) { e.setGroupText(3, "garden"); },
       [](const Project& p) { return p.GroupTexts[3] == "garden"; }, "groupTextChanged(3)"},
      {"the project's description", [](ProjectEditor& e) { e.setGroupText(8, "summer house"); },
       [](const Project& p) { return p.GroupTexts[8] == "summer house"; }, "groupTextChanged(8)"},
      {"a logic row, and the mark of the channel it drives",
       [&](ProjectEditor& e) { e.setLogicRow(63, row); },
       [&](const Project& p) { return p.LogicRows[63] == row && p.LogicOutputFlag[1]; },
       "channelChanged(1) logicChanged()"},
      {"a channel's links", [&](ProjectEditor& e) { e.setLinks(0, links); },
       [&](const Project& p) { return p.ChannelLinks[0] == links; }, "linksChanged(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project fresh;
    ProjectEditor own(fresh);
    Announcements heard(own);
    c.edit(own);
    EXPECT_TRUE(c.stored(fresh));
    EXPECT_TRUE(fresh.Modified);
    EXPECT_EQ(heard.made(), c.announced);
  }
}

// The keyed entries count every key as an edit, also one that leaves the
// value as it was: the setters do the same.
TEST_F(ProjectEditorTest, StoringTheValueAlreadyThereStillMarksModified) {
  project.ChannelParams[6][4] = 20;
  Announcements heard(editor);
  editor.setChannelElement(6, 4, 20);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(heard.made(), "channelChanged(6)");
}

TEST_F(ProjectEditorTest, AnEntryOutsideItsTableStoresNothingAndStaysQuiet) {
  const Project before = project;
  Announcements heard(editor);
  editor.setChannelElement(128, 0, 1);  // row 128 belongs to no channel
  editor.setChannelElement(-1, 0, 1);
  editor.setChannelElement(0, 32, 1);
  editor.setChannelRecord(NoChannel, ChannelRecord{});
  editor.setChannelDescription(3, 2, "x");
  editor.setGeneralSetting(257, 1);
  editor.setGeneralText(17, "x");
  editor.setGroupText(9, "x");
  editor.setLogicRow(64, LogicRow{1, 1, 1, 1});
  editor.setLinks(128, LinkRecord{});
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(heard.made(), "");
  EXPECT_EQ(project.ChannelParams, before.ChannelParams);
  EXPECT_EQ(project.LogicRows, before.LogicRows);
}

TEST_F(ProjectEditorTest, ARepairNeitherMarksModifiedNorAnnounces) {
  Announcements heard(editor);
  const int kept = editor.repair([](Project& p) {
    p.ChannelParams[3][5] = 0;
    return 42;
  });
  EXPECT_EQ(kept, 42);
  EXPECT_EQ(project.ChannelParams[3][5], 0);
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(heard.made(), "");
}

// A page build repairs its channel's record: the tile must show the repaired
// record, but the user changed nothing.
TEST_F(ProjectEditorTest, AChannelRepairAnnouncesOnlyARecordItChangedAndNeverMarksModified) {
  project.ChannelParams[8][2] = 0;
  Announcements heard(editor);
  editor.repairChannel(8, [](Project& p) { p.ChannelParams[8][2] = std::max(p.ChannelParams[8][2], 0); });
  EXPECT_EQ(heard.made(), "");
  editor.repairChannel(8, [](Project& p) { p.ChannelParams[8][2] = std::max(p.ChannelParams[8][2], 1); });
  EXPECT_EQ(heard.made(), "channelChanged(8)");
  EXPECT_EQ(project.ChannelParams[8][2], 1);
  EXPECT_FALSE(project.Modified);
}

TEST_F(ProjectEditorTest, ARuleEditAnnouncesItsScopeAndLeavesModifiedToTheRules) {
  Announcements heard(editor);
  const bool applied = editor.editChannels(10, 11, [](Project& p) {
    p.ChannelParams[10][0] = 3;
    p.ChannelParams[11][0] = 3;
    return true;
  });
  EXPECT_TRUE(applied);
  EXPECT_FALSE(project.Modified);
  editor.markModified();
  EXPECT_TRUE(project.Modified);
  editor.editControllerSettings([](Project&) {});
  editor.editLogic([](Project&) {});
  editor.editLinks(7, [](Project&) {});
  editor.editMasterGroup(5, [](Project&) {});
  EXPECT_EQ(heard.made(),
            "channelChanged(5) channelsChanged(10,11) controllerSettingsChanged() linksChanged(7) "
            "logicChanged() masterGroupChanged(5)");
}

// A choice among the settings that claim channels reports whether it is an
// edit; the editor marks the project on that report, and announces the
// settings either way (the page shows the choice as it stands).
TEST_F(ProjectEditorTest, AReservationChoiceMarksModifiedOnlyWhenItIsAnEdit) {
  Announcements heard(editor);
  const ReservationResult same = editor.editReservations([](Project& p) { return chooseMuxCount(p, 0); });
  EXPECT_FALSE(same.edited());
  EXPECT_FALSE(project.Modified) << "the stored choice again";
  const ReservationResult claim = editor.editReservations([](Project& p) { return chooseMuxCount(p, 1); });
  EXPECT_TRUE(claim.edited());
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(heard.made(), "controllerSettingsChanged() controllerSettingsChanged()");
}

// A whole project takes the place of the old one. The windows rebuild while
// it is announced; what their builds repair is no edit, so the project is
// marked afterwards: unchanged from a file or new, changed from the
// controller (it is in no file yet).
TEST_F(ProjectEditorTest, AReplacedProjectIsMarkedAfterTheWindowsRebuilt) {
  struct Case {
    ProjectOrigin origin;
    bool modified;
  };
  for (const Case c : {Case{ProjectOrigin::File, false}, Case{ProjectOrigin::Device, true}}) {
    Project fresh;
    fresh.ChannelDescription[1] = QStringLiteral("read");
    project.Modified = !c.modified;
    QString seen;
    const auto built = QObject::connect(&editor, &ProjectEditor::projectReplaced, [&](ProjectOrigin origin) {
      EXPECT_EQ(origin, c.origin);
      seen = editor.project().ChannelDescription[1];
      // A build that repairs, and one that leaves Modified as the old
      // project had it: neither decides how the new project is marked.
      project.ChannelParams[0][1] = 1;
      project.Modified = !c.modified;
    });
    editor.replaceProject(fresh, c.origin, c.modified);
    QObject::disconnect(built);
    EXPECT_EQ(seen, QStringLiteral("read"));
    EXPECT_EQ(project.Modified, c.modified);
  }
}

// Where the user is (the selected channel, the matrix cursor, the logic
// block on show) is kept in the project but is no edit: moving it neither
// marks the project nor wakes the windows, and an unsaved project stays
// unsaved. A value outside the setter's range stores nothing.
TEST_F(ProjectEditorTest, MovingWhereTheUserIsNeitherMarksModifiedNorAnnounces) {
  struct Case {
    const char* what;
    std::function<void(ProjectEditor&, int)> set;
    std::function<int(const Project&)> stored;
    std::vector<int> inside;
    std::vector<int> outside;
  };
  const Case cases[] = {
      {"the selected channel",
       [](ProjectEditor& e, int v) { e.setCurChannel(v); },
       [](const Project& p) { return p.CurChannel; },
       {5, 127, 0},
       {-1, 128, NoChannel}},
      {"the matrix cell",
       [](ProjectEditor& e, int v) { e.setCurMatrixCell(v); },
       [](const Project& p) { return p.CurMatrixCell; },
       {77, 127, 0},
       {-1, 128}},
      {"the matrix group",
       [](ProjectEditor& e, int v) { e.setCurMatrixGroup(v); },
       [](const Project& p) { return p.CurMatrixGroup; },
       {9, 15, 0},
       {-1, 16}},
      {"the logic block",
       [](ProjectEditor& e, int v) { e.setCurLogicBlock(v); },
       [](const Project& p) { return p.CurLogicBlock; },
       {3, 7, 0},
       {-1, 8}},
      {"the time-on-bus list shown",
       [](ProjectEditor& e, int v) { e.setShowTimeOnBus(v != 0); },
       [](const Project& p) { return p.ShowTimeOnBus; },
       {1, 0},
       {}},
  };
  for (const Case& c : cases) {
    for (const bool modified : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (modified ? ", modified" : ", unmodified"));
      project.Modified = modified;
      const auto tables = std::make_unique<Project>(project);
      Announcements heard(editor);
      for (const int value : c.inside) {
        c.set(editor, value);
        EXPECT_EQ(c.stored(project), value);
      }
      c.set(editor, 1);
      for (const int value : c.outside) {
        c.set(editor, value);
        EXPECT_EQ(c.stored(project), 1) << value;
      }
      EXPECT_EQ(project.Modified, modified);
      EXPECT_EQ(heard.made(), "");
      EXPECT_EQ(project.ChannelParams, tables->ChannelParams);
      EXPECT_EQ(project.GeneralSettings, tables->GeneralSettings);
    }
  }
}

// A save writes the project whole (its repairs taken through repair()); the
// editor then marks it saved, and the windows show the same project.
TEST_F(ProjectEditorTest, ASavedProjectIsUnmodifiedWithoutAnAnnouncement) {
  editor.setChannelElement(4, 1, 9);
  ASSERT_TRUE(project.Modified);
  Announcements heard(editor);
  editor.markSaved();
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(project.ChannelParams[4][1], 9);
  EXPECT_EQ(heard.made(), "");
}

TEST_F(ProjectEditorTest, ANewProjectIsAnnouncedUnmodified) {
  project.ChannelDescription[0] = QStringLiteral("old");
  project.Modified = true;
  Announcements heard(editor);
  editor.newProject([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
  EXPECT_TRUE(project.ChannelDescription[0].isEmpty());
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(heard.made(), "projectReplaced(0)");
}

}  // namespace
}  // namespace hvx
