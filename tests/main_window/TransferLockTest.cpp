// While the configuration goes to or comes from the controller, nothing edits
// or replaces the project: a write took its image at the start, a read
// replaces the project at the end, and an edit in between would be lost
// without a word either way.

#include "LinkWindowFixture.h"

#include "link/FirmwareFile.h"
#include "model/FunctionTypes.h"
#include "settings/Bindings.h"
#include "texts/Language.h"
#include "tools/FirmwarePage.h"
#include "tools/HolidayPage.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace hvx::test {
namespace {

// The project as a file holds it, with the flag and the name: equal forms
// are the same project to the user and to the controller.
struct ProjectForm {
  QByteArray file;
  bool modified = false;
  QString path;
  QString title;
  bool operator==(const ProjectForm&) const = default;
};

void PrintTo(const ProjectForm& f, std::ostream* os) {
  *os << "{" << f.file.size() << " bytes, crc " << qChecksum(f.file) << ", modified " << f.modified << ", "
      << f.path.toStdString() << ", " << f.title.toStdString() << "}";
}

class TransferLockTest : public LinkWindowTest {
 protected:
  void SetUp() override {
    LinkWindowTest::SetUp();
    giveControllerAProject(QStringLiteral("the controller's project"));
    otherFile = writeProject(QStringLiteral("other.x16"), QStringLiteral("another file"));
    for (QWidget* w : {static_cast<QWidget*>(options.get()), static_cast<QWidget*>(tools.get()),
                       static_cast<QWidget*>(window.get())}) {
      w->show();
    }
    userProject();
  }
  void TearDown() override { window->widgets().PopUp_ChannelTypeSelect->close(); }

  // The user's project, from a file, with changes not saved; channel F6 is
  // copied, A1 selected, and the settings and tools windows show pages that
  // edit it.
  void userProject() {
    NewProject_Defaults(project, context.clock);
    project.GroupTexts[8] = QStringLiteral("the user's project");
    project.ChannelParams[45][0] = Master;
    project.ChannelTypeBackup[45] = Master;
    program.ProjectPath = path(QStringLiteral("Villa.x16"));
    program.ProjectTitle = QStringLiteral("Villa.x16");
    program.ProjectOrigin_ = ProjectOrigin::File;
    window->Update_Form_Elements();
    window->SelectChannel(45);
    window->CopyObject();
    window->SelectChannel(0);
    options->showPage(F_options::Page::MainSetup);
    tools->selectPage(F_Tools::Page::Holiday);
    tools->Update_Tools_Form_elements(false);
    project.Modified = true;
  }

  ProjectForm form() const {
    auto copy = std::make_unique<Project>(project);
    return {WriteProjectBytes(*copy), project.Modified, program.ProjectPath, program.ProjectTitle};
  }

  // As a click on the window would. A window whose every control is locked
  // has nothing to take the focus, and the offscreen platform then does not
  // make it the focus window: that is not waited for long. One with a
  // control to take the focus becomes active, however long a loaded machine
  // takes.
  static void activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    const QList<QWidget*> controls = w->findChildren<QWidget*>();
    const bool canTakeFocus = std::any_of(controls.begin(), controls.end(), [](const QWidget* c) {
      return c->isEnabled() && c->isVisible() && c->focusPolicy() != Qt::NoFocus;
    });
    static_cast<void>(QTest::qWaitForWindowActive(w, canTakeFocus ? 20000 : 200));
  }

  // The user's project, then a read or a write of it through its menu
  // command; the boxes and beeps are counted from here.
  void startTransferOnUserProject(bool write) {
    userProject();
    ASSERT_TRUE(waitFor([&] { return window->widgets().M_File_Read->isEnabled(); }, 3000));
    dialogs.boxes.clear();
    dialogs.beeps = 0;
    dialogs.answer(write ? msg::Ok : msg::No);  // write now? / save first?
    (write ? window->widgets().M_File_Write : window->widgets().M_File_Read)->trigger();
    ASSERT_TRUE(link->busy());
  }

  bool locked() const {
    return window->widgets().Lbl_TransferLock->isVisibleTo(window.get()) &&
           !window->widgets().M_File_New->isEnabled();
  }

  // A user's edit by mouse and keys; `locked` says whether a transfer runs,
  // so that only the free run queues the answers its questions need.
  struct Edit {
    const char* what;
    std::function<void(bool locked)> run;
  };
  std::vector<Edit> edits() {
    return {
        {"type letter",
         [this](bool) {
           activate(window.get());
           QTest::keyClick(window->centralWidget(), Qt::Key_Home);
           QTest::keyClick(window->centralWidget(), Qt::Key_T);
         }},
        {"popup choice",
         [this](bool) {
           QTest::mouseClick(window->Image1(0), Qt::RightButton);
           window->widgets().PopUp_ChannelType[4]->trigger();  // the clock type
           window->widgets().PopUp_ChannelTypeSelect->close();
         }},
        {"Ctrl+V",
         [this](bool) {
           window->SelectChannel(0);
           activate(window.get());
           QTest::keyClick(window->centralWidget(), Qt::Key_V, Qt::ControlModifier);
         }},
        {"settings page control",
         [this](bool) {
           options->showPage(F_options::Page::MainSetup);
           QWidget* box =
               options->pageTable(F_options::Page::MainSetup)->widget(QStringLiteral("Chk_Main_0"));
           // On the tick box itself: the caption may be shorter than the row.
           QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         }},
        {"tools page control",
         [this](bool) {
           tools->selectPage(F_Tools::Page::Holiday);
           activate(tools.get());
           QLineEdit* month = tools->holidayPage()->widgets().T_MonthStart[2];
           month->setFocus(Qt::TabFocusReason);
           QTest::keyClicks(month, QStringLiteral("05"));
           QTest::keyClick(month, Qt::Key_Return);
         }},
        {"New",
         [this](bool locked) {
           if (!locked) dialogs.answer(msg::No);  // save first?
           window->widgets().M_File_New->trigger();
         }},
        {"Open",
         [this](bool locked) {
           if (!locked) dialogs.answer(msg::No).file(otherFile).answer(msg::Ok);
           window->widgets().M_File_Open->trigger();
         }},
    };
  }

  QString otherFile;
};

// Each edit changes the project when no transfer runs; during a read and
// during a write none of them does, the read's project replaces the user's
// only at its end, and the controller gets the project as it stands.
TEST_F(TransferLockTest, NothingEditsTheProjectWhileATransferRuns) {
  connectController();
  for (const Edit& edit : edits()) {
    SCOPED_TRACE(edit.what);
    const ProjectForm before = form();
    edit.run(false);
    EXPECT_NE(form(), before) << "the edit works without a transfer";
    userProject();
  }
  ASSERT_TRUE(dialogs.allAnswersUsed());

  for (const bool write : {false, true}) {
    SCOPED_TRACE(write ? "write" : "read");
    ASSERT_NO_FATAL_FAILURE(startTransferOnUserProject(write));
    // The write stamped the project as it took its image.
    const ProjectForm started = form();
    EXPECT_TRUE(locked());
    EXPECT_TRUE(window->widgets().Cmd_stopRW->isVisibleTo(window.get()) &&
                window->widgets().Cmd_stopRW->isEnabled());
    EXPECT_TRUE(window->widgets().ProgressBar1->isVisibleTo(window.get()));

    for (const Edit& edit : edits()) {
      SCOPED_TRACE(edit.what);
      edit.run(true);
      EXPECT_EQ(form(), started);
    }
    EXPECT_EQ(dialogs.boxes.size(), 1u) << "no command asked anything";
    EXPECT_EQ(dialogs.beeps, 1) << "the type letter beeps";
    ASSERT_TRUE(link->busy()) << "the edits came while the blocks went";

    dialogs.answer(msg::Ok);  // the programming date / written
    ASSERT_TRUE(waitForBoxes(2));
    EXPECT_FALSE(locked());
    EXPECT_TRUE(dialogs.allAnswersUsed());
    if (write) {
      EXPECT_EQ(form(), started);
      auto copy = std::make_unique<Project>(project);
      const DeviceImageTexts texts = deviceImageTexts(program.Texts);
      prepareDeviceWrite(*copy, texts, context.clock());
      EXPECT_EQ(fake.memory(), encodeDeviceImage(*copy, texts))
          << "the controller holds the project as it stands";
    } else {
      auto read = std::make_unique<Project>();
      NewProject_Defaults(*read, context.clock);
      decodeDeviceImage(fake.memory(), *read);
      EXPECT_EQ(WriteProjectBytes(project), WriteProjectBytes(*read)) << "the controller's project, whole";
      EXPECT_EQ(project.GroupTexts[8], QStringLiteral("the controller's project"));
      EXPECT_EQ(program.ProjectTitle, QStringLiteral("Upload.x16"));
    }
  }
}

// Ending the program would ask to save the project while the transfer goes
// on behind the question: a read that ends meanwhile puts the controller's
// project in the user's place, and Yes then saves that one under the name
// the user chooses for theirs. Exit and the close box wait until the
// transfer is over or stopped.
TEST_F(TransferLockTest, TheProgramDoesNotEndWhileATransferRuns) {
  connectController();
  QSignalSpy closed(window.get(), &F_main::closed);
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write ? "write" : "read");
    ASSERT_NO_FATAL_FAILURE(startTransferOnUserProject(write));
    const ProjectForm started = form();

    EXPECT_FALSE(window->widgets().M_File_Exit->isEnabled());
    window->widgets().M_File_Exit->trigger();
    EXPECT_FALSE(window->close()) << "the close box";
    EXPECT_EQ(dialogs.boxes.size(), 1u) << "no quit question";
    EXPECT_EQ(dialogs.beeps, 1) << "the close box beeps";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(form(), started);
    ASSERT_TRUE(link->busy());

    dialogs.answer(msg::Ok);  // the programming date / written
    ASSERT_TRUE(waitForBoxes(2));
    EXPECT_TRUE(window->widgets().M_File_Exit->isEnabled());
  }
  EXPECT_EQ(closed.count(), 0);
}

// A disabled group gives each command its own state back: Paste names the
// copied channel again, a recent entry without a file stays off, and the
// pair types follow the selected channel as before. (A write: a read would
// bring a project of its own.)
TEST_F(TransferLockTest, EachCommandComesBackInItsOwnState) {
  program.RecentFiles = {otherFile, QString(), QString(), QString()};
  window->RefreshFileList(QString(), true);
  window->SelectChannel(3);  // odd: no pair type
  const QString pasteCaption = window->widgets().M_PasteObj->text();
  ASSERT_TRUE(pasteCaption.contains(QStringLiteral("F6")));
  connectController();
  dialogs.answer(msg::Ok).answer(msg::Ok);  // write now? / written
  window->widgets().M_File_Write->trigger();
  ASSERT_TRUE(locked());
  for (QAction* action :
       {window->widgets().M_File_Open, window->widgets().M_File_Save, window->widgets().M_File_SaveAs,
        window->widgets().Load_fileno[1], window->widgets().M_PasteObj, window->widgets().M_gruppeOn,
        window->widgets().PopUp_ChannelType[4]}) {
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  }
  EXPECT_FALSE(options->pageFrames()[0]->isEnabled());
  EXPECT_FALSE(tools->holidayPage()->isEnabled());
  EXPECT_TRUE(tools->firmwarePage()->isEnabled()) << "its exit button stops a download";
  // A refresh meanwhile switches nothing back on.
  window->Update_Form_Elements();
  EXPECT_FALSE(window->widgets().Load_fileno[1]->isEnabled());
  EXPECT_FALSE(window->widgets().PopUp_ChannelType[4]->isEnabled());

  ASSERT_TRUE(waitForBoxes(2));
  EXPECT_TRUE(window->widgets().M_File_Open->isEnabled());
  EXPECT_TRUE(window->widgets().Load_fileno[1]->isEnabled());
  EXPECT_FALSE(window->widgets().Load_fileno[2]->isEnabled());
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
  EXPECT_EQ(window->widgets().M_PasteObj->text(), pasteCaption);
  EXPECT_TRUE(window->widgets().PopUp_ChannelType[4]->isEnabled());
  EXPECT_FALSE(window->widgets().PopUp_ChannelType[kPopupRollerBlind]->isEnabled());
  EXPECT_TRUE(options->pageFrames()[0]->isEnabled());
  EXPECT_TRUE(tools->holidayPage()->isEnabled());
}

// A firmware download locks the project too; the download held for the
// programming step does not.
TEST_F(TransferLockTest, AFirmwareDownloadLocksUntilItIsDown) {
  connectController();
  QSignalSpy downloaded(link.get(), &DeviceLink::firmwareDownloadFinished);
  FirmwareBytes image{};
  FwHeader header;
  header.FwHdr_DeviceType = 321;
  ASSERT_TRUE(link->DownloadFirmware(image, header, 5));
  EXPECT_TRUE(locked());
  ASSERT_EQ(waitForCode(downloaded, 20000), 0);
  EXPECT_TRUE(link->firmwareHeld());
  EXPECT_FALSE(locked());
  link->requestStop();
  EXPECT_FALSE(locked());
  EXPECT_TRUE(dialogs.boxes.empty());
}

// The line that says why sits under the progress bar and Stop, inside the
// window, and its text fits in every shipped language.
TEST_F(TransferLockTest, TheLockLineFitsInEveryLanguage) {
  const QString shots = QStringLiteral(HVX_BINARY_DIR "/screenshots");
  QDir().mkpath(shots);
  connectController();
  dialogs.answer(msg::Ok).answer(msg::Ok);  // write now? / written
  window->widgets().M_File_Write->trigger();
  ASSERT_TRUE(locked());
  QLabel* line = window->widgets().Lbl_TransferLock;
  for (const char* language : {"English", "Deutsch", "Dansk"}) {
    SCOPED_TRACE(language);
    program.LanguagePaths[0] =
        QStringLiteral(HVX_SOURCE_DIR "/assets/Language/%1.dat").arg(QLatin1String(language));
    ASSERT_TRUE(LoadLanguageFile(program, settings, 0, TextFileKind::Language, kLastText).ok);
    window->Update_Form_Elements();
    EXPECT_FALSE(line->text().isEmpty());
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width())
        << line->text().toStdString();
    EXPECT_LE(line->geometry().bottom(), window->centralWidget()->height());
    EXPECT_FALSE(line->geometry().intersects(window->widgets().ProgressBar1->geometry()));
    EXPECT_FALSE(line->geometry().intersects(window->widgets().Cmd_stopRW->geometry()));
    window->grab().save(shots + QStringLiteral("/main_transfer_%1.png").arg(QLatin1String(language)));
  }
  ASSERT_TRUE(waitForBoxes(2));
}

}  // namespace
}  // namespace hvx::test
