/*
 * Exercises the external links page through its boxes and buttons. Per set, a net box and a
 * channel box feed the Add button, which appends an entry to the edited channel's record in
 * project.ChannelLinks; List1 shows each entry as net and channel, and Remove deletes the selected
 * row. The page edits channel 3 unless a test changes CurChannel. For a roller blind head, a
 * second set edits the partner channel's record. Beeps counted by the dialog stub mark refused
 * Adds, and refused actions must leave both the record and Modified unchanged. Round trips through
 * the project file and the device image confirm that the stored words survive.
 */
#include "model/ChannelFields.h"
#include "model/LinkList.h"
#include "storage/ProjectFile.h"
#include "support/RoundTrips.h"
#include "tools/LinksPage.h"

#include "ToolsPageFixture.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace hvx {
namespace {

namespace Link = field::Link;

// Gives each test the links page with channel 3 as the current channel, plus helpers to read a
// set's list and to enter links as a user does.
class LinksPageTest : public test::ToolsPageFixture {
 protected:
  LinksPageTest() {
    page = tools.linksPage();
    project.CurChannel = 3;
  }

  // Texts of set i's list in display order; each row reads as a two-digit net, two spaces and the
  // channel, for example 05  B3.
  QStringList rows(int i) const {
    QStringList texts;
    for (int r = 0; r < page->widgets().List1[i]->count(); ++r) {
      texts << page->widgets().List1[i]->item(r)->text();
    }
    return texts;
  }

  // Types a net and a channel into set i, as the user does, ending each with Enter.
  void typeLink(int i, const char* net, const char* channel) {
    focus(page->widgets().T_NetNo[i]);
    type(page->widgets().T_NetNo[i], net);
    press(page->widgets().T_NetNo[i], Qt::Key_Return);
    // Enter in the net box must hand the focus to the channel box. A failing ASSERT only returns
    // from this helper, so the caller goes on, but the failure is still recorded.
    ASSERT_EQ(QApplication::focusWidget(), page->widgets().T_NetChannel[i]);
    type(page->widgets().T_NetChannel[i], channel);
  }

  // Writes entries straight into channel ch's record from slot 0, bypassing the page. The channel
  // is a 0-based index, so {2, 1} is listed as 02  A2.
  void putLinks(int ch, std::initializer_list<std::pair<int, int>> entries) {
    int k = 0;
    for (const auto& [net, channel] : entries) {
      project.ChannelLinks[ch][k++] = Link::makeEntry(net, channel);
    }
  }

  LinksPage* page = nullptr;
};

// With no links, Add is enabled and Remove is not, both boxes show ---, set 1 is hidden and the
// net box has the focus.
TEST_F(LinksPageTest, AChannelWithoutLinksShowsAnEmptyListAndNoRemove) {
  open(Page::Links);
  EXPECT_EQ(tools.windowTitle(), "A4   External links");
  EXPECT_TRUE(rows(0).isEmpty());
  EXPECT_FALSE(page->widgets().Command2[0]->isEnabled());
  EXPECT_TRUE(page->widgets().Command1[0]->isEnabled());
  EXPECT_EQ(page->widgets().T_NetNo[0]->text(), "---");
  EXPECT_EQ(page->widgets().T_NetChannel[0]->text(), "---");
  EXPECT_FALSE(page->widgets().List1[1]->isVisibleTo(page));
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_NetNo[0]);
  EXPECT_EQ(page->widgets().Command1[0]->text(), "Add");
  EXPECT_EQ(page->widgets().L_NetId[0]->text(), "Net / channel");
  EXPECT_FALSE(project.Modified);
  // Both sets carry the same help ids and tooltips, even while set 1 is hidden.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(helpContextId(page->widgets().List1[i]), 1990);
    EXPECT_EQ(helpContextId(page->widgets().T_NetNo[i]), 1991);
    EXPECT_EQ(helpContextId(page->widgets().T_NetChannel[i]), 1992);
    EXPECT_EQ(helpContextId(page->widgets().Command1[i]), 1993);
    EXPECT_EQ(helpContextId(page->widgets().Command2[i]), 1994);
    EXPECT_EQ(page->widgets().T_NetNo[i]->toolTip(), "1..32");
    EXPECT_EQ(page->widgets().T_NetChannel[i]->toolTip(), "A1..P8");
    EXPECT_EQ(page->widgets().T_NetChannel[i]->maxLength(), 3);
  }
}

// 5 then 0 would make net 50, outside 1..32, so only the 0 is kept and shown as 01. Enter keeps
// that value and moves to the channel box.
TEST_F(LinksPageTest, NetFiveThenZeroGivesOneAndEnterMovesToTheChannel) {
  open(Page::Links);
  focus(page->widgets().T_NetNo[0]);
  type(page->widgets().T_NetNo[0], "50");
  EXPECT_EQ(page->widgets().T_NetNo[0]->text(), "01");
  press(page->widgets().T_NetNo[0], Qt::Key_Return);
  EXPECT_EQ(page->widgets().T_NetNo[0]->text(), "01");
  EXPECT_EQ(page->netNoValue(0), 1);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_NetChannel[0]);
}

// Both boxes are entry boxes like every other: a typed key marks the project
// modified (the table waits for Add).
TEST_F(LinksPageTest, TypingIntoEitherBoxMarksTheProjectModified) {
  open(Page::Links);
  ASSERT_FALSE(project.Modified);
  focus(page->widgets().T_NetNo[0]);
  type(page->widgets().T_NetNo[0], "4");
  EXPECT_TRUE(project.Modified);

  project.Modified = false;
  focus(page->widgets().T_NetChannel[0]);
  type(page->widgets().T_NetChannel[0], "C");
  // A letter alone in the channel box is completed with digit 1, so C shows C1. The record stays
  // empty until Add.
  EXPECT_EQ(page->widgets().T_NetChannel[0]->text(), "C1");
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(project.ChannelLinks[3], LinkRecord{});
}

// Add puts the typed link in the first free slot, refills the list and marks Modified without a
// beep; a second Add goes to slot 1 and is listed after the first.
TEST_F(LinksPageTest, AddStoresTheEntryAndRefillsTheList) {
  open(Page::Links);
  typeLink(0, "5", "B3");
  EXPECT_EQ(page->widgets().T_NetChannel[0]->text(), "B3");
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(rows(0), QStringList{"05  B3"});
  EXPECT_EQ(Link::pattern(project.ChannelLinks[3][0]), 0x850A);
  EXPECT_LT(project.ChannelLinks[3][0], 0) << "the editor's entries are negative";
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(dialogs.beeps, 0);

  typeLink(0, "32", "P8");
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(Link::pattern(project.ChannelLinks[3][1]), 0xA07F);
  EXPECT_EQ(rows(0), (QStringList{"05  B3", "32  P8"}));
}

// By keyboard: Tab from the channel box reaches Add, and Enter presses it.
TEST_F(LinksPageTest, EnterOnAddAddsTheLink) {
  open(Page::Links);
  typeLink(0, "32", "P8");
  QTest::keyClick(page->widgets().T_NetChannel[0], Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), page->widgets().Command1[0]);
  QTest::keyClick(page->widgets().Command1[0], Qt::Key_Return);
  EXPECT_EQ(rows(0), QStringList{"32  P8"});
  EXPECT_TRUE(project.Modified);
}

// Add beeps and stores nothing when no net and channel were entered: before any typing, with only
// a net, and after minus cleared the channel.
TEST_F(LinksPageTest, RefusedAddsBeepAndStoreNothing) {
  open(Page::Links);
  // Nothing typed since the page was built.
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(dialogs.beeps, 1);
  // A net without a channel.
  focus(page->widgets().T_NetNo[0]);
  type(page->widgets().T_NetNo[0], "7");
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(dialogs.beeps, 2);
  // The channel cleared with minus: no channel to link to.
  focus(page->widgets().T_NetChannel[0]);
  type(page->widgets().T_NetChannel[0], "C2");
  press(page->widgets().T_NetChannel[0], Qt::Key_Minus);
  // The typing marked the project; the refused Add itself marks nothing.
  project.Modified = false;
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(dialogs.beeps, 3);
  EXPECT_EQ(project.ChannelLinks[3], LinkRecord{});
  EXPECT_TRUE(rows(0).isEmpty());
  EXPECT_FALSE(project.Modified);
}

// A record holds 32 slots: 31 are prefilled, one more Add fills slot 31, and a further Add beeps
// and leaves the record, the list and Modified as they were.
TEST_F(LinksPageTest, The32ndAddSucceedsAndThe33rdBeeps) {
  for (int k = 0; k < 31; ++k) {
    // Net 1+k with channel index k, so each prefilled entry is different.
    project.ChannelLinks[3][k] = Link::makeEntry(1 + k % 32, k);
  }
  open(Page::Links);
  ASSERT_EQ(page->widgets().List1[0]->count(), 31);
  typeLink(0, "9", "A2");
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(page->widgets().List1[0]->count(), 32);
  // A2 is channel index 1, so the stored entry equals makeEntry(9, 1).
  EXPECT_EQ(project.ChannelLinks[3][31], Link::makeEntry(9, 1));
  EXPECT_EQ(dialogs.beeps, 0);
  const LinkRecord full = project.ChannelLinks[3];
  project.Modified = false;
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(project.ChannelLinks[3], full);
  EXPECT_EQ(page->widgets().List1[0]->count(), 32);
  EXPECT_FALSE(project.Modified);
}

// Remove is disabled until a row is selected. Removing row 0 shifts the later entries down one
// slot and leaves every slot from 2 to 31 zero.
TEST_F(LinksPageTest, RemoveActsOnTheSelectedRowOnly) {
  putLinks(3, {{1, 0}, {2, 1}, {3, 2}});
  open(Page::Links);
  EXPECT_FALSE(page->widgets().Command2[0]->isEnabled());
  page->widgets().List1[0]->setCurrentRow(0);
  ASSERT_TRUE(page->widgets().Command2[0]->isEnabled());
  QTest::mouseClick(page->widgets().Command2[0], Qt::LeftButton);
  EXPECT_EQ(project.ChannelLinks[3][0], Link::makeEntry(2, 1));
  EXPECT_EQ(project.ChannelLinks[3][1], Link::makeEntry(3, 2));
  for (int k = 2; k < 32; ++k) {
    EXPECT_EQ(project.ChannelLinks[3][k], 0) << k;
  }
  EXPECT_EQ(rows(0), (QStringList{"02  A2", "03  A3"}));
  EXPECT_TRUE(project.Modified);
  // The refilled list has no selection: Remove waits for the next one.
  EXPECT_FALSE(page->widgets().Command2[0]->isEnabled());
  // Calling the handler directly with no selection removes nothing.
  page->Command2_Click(0);
  EXPECT_EQ(rows(0).size(), 2);
}

// A rebuild shows --- in both boxes again. netNoValue still holds 4, yet Add beeps, because
// nothing has been typed since the rebuild.
TEST_F(LinksPageTest, RebuildShowsDashesAgainAndAddWaitsForNewTyping) {
  open(Page::Links);
  typeLink(0, "4", "D1");
  tools.Update_Tools_Form_elements(true);
  EXPECT_EQ(page->widgets().T_NetNo[0]->text(), "---");
  EXPECT_EQ(page->widgets().T_NetChannel[0]->text(), "---");
  EXPECT_EQ(page->netNoValue(0), 4);  // kept, but not shown
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(rows(0).isEmpty());
}

// Channel 10 is a roller blind head with channel 11 as its pair. Set 0 is labelled Up and set 1
// Down; set 1 lists and edits channel 11's record, while channel 10's record stays empty.
TEST_F(LinksPageTest, RollerBlindHeadEditsItsPartnerInSetOne) {
  project.CurChannel = 10;
  project.ChannelParams[10][0] = RollerBlind;
  project.ChannelParams[11][0] = RollerBlind_Pair;
  putLinks(11, {{6, 6}});
  open(Page::Links);
  ASSERT_TRUE(page->widgets().List1[1]->isVisible());
  EXPECT_EQ(page->widgets().L_NetId[0]->text(), "Net / channel  [ Up ]");
  EXPECT_EQ(page->widgets().L_NetId[1]->text(), "Net / channel  [ Down ]");
  EXPECT_EQ(page->widgets().Frame_Caption->title(), "Roller blind");
  EXPECT_EQ(rows(1), QStringList{"06  A7"});
  // Enter in set 0's channel box goes on to set 1.
  typeLink(0, "2", "A1");
  press(page->widgets().T_NetChannel[0], Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_NetNo[1]);
  typeLink(1, "3", "H8");
  QTest::mouseClick(page->widgets().Command1[1], Qt::LeftButton);
  // H8 is channel index 63 (letter H is the eighth, so 7 times 8 plus 7), stored in slot 1 after
  // the prefilled 6/A7.
  EXPECT_EQ(project.ChannelLinks[11][1], Link::makeEntry(3, 63));
  EXPECT_EQ(project.ChannelLinks[10][0], 0);
  EXPECT_EQ(rows(1), (QStringList{"06  A7", "03  H8"}));
  // Enter in set 1's channel box wraps back to set 0's net box.
  press(page->widgets().T_NetChannel[1], Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_NetNo[0]);
}

// A roller master shows its caption and the second set. A roller blind head on channel 127 has no
// next channel, so its second set stays hidden while the page is still built for 127.
TEST_F(LinksPageTest, RollerMasterCaptionAndAHeadOnTheLastChannelHasNoPartnerSet) {
  project.CurChannel = 20;
  project.ChannelParams[20][0] = RollerMaster;
  open(Page::Links);
  EXPECT_EQ(page->widgets().Frame_Caption->title(), "Roller master");
  EXPECT_TRUE(page->widgets().List1[1]->isVisible());

  project.CurChannel = 127;
  project.ChannelParams[127][0] = RollerBlind;  // only a hand-made file does this
  tools.Update_Tools_Form_elements(true);
  EXPECT_FALSE(page->widgets().List1[1]->isVisibleTo(page));
  EXPECT_FALSE(page->widgets().T_NetNo[1]->isVisibleTo(page));
  EXPECT_EQ(page->builtChannel(), 127);
}

// A basic channel with its own link: the title says so, the links frame is disabled, a beep sounds
// and the list stays empty.
TEST_F(LinksPageTest, BasicChannelWithItsOwnLinkDisablesThePage) {
  project.ChannelParams[3][field::BasicOption] = 1;
  putLinks(3, {{1, 1}});
  open(Page::Links);
  EXPECT_EQ(tools.windowTitle(), "A4   External links (uses its link on the channel page)");
  EXPECT_FALSE(tools.widgets().F_Ch_Links->isEnabled());
  EXPECT_GE(dialogs.beeps, 1);
  EXPECT_TRUE(rows(0).isEmpty());

  // Clearing the option enables the frame again, and the existing link shows up.
  project.ChannelParams[3][field::BasicOption] = 0;
  tools.Update_Tools_Form_elements(false);
  EXPECT_TRUE(tools.widgets().F_Ch_Links->isEnabled());
  EXPECT_EQ(rows(0), QStringList{"01  A2"});

  // A tile click rebuilds the page of the closed window: no beep from there.
  tools.hide();
  project.ChannelParams[3][field::BasicOption] = 1;
  const int beeps = dialogs.beeps;
  tools.Update_Tools_Form_elements(false);
  EXPECT_EQ(dialogs.beeps, beeps);
  EXPECT_FALSE(tools.widgets().F_Ch_Links->isEnabled());
}

// Two links added through the page are written to bytes and read back. The loaded record matches,
// and with the loaded project in place the page lists both links in order.
TEST_F(LinksPageTest, AddedLinksSurviveSaveAndReload) {
  open(Page::Links);
  typeLink(0, "32", "C5");
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  typeLink(0, "1", "P1");
  QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
  const QByteArray bytes = WriteProjectBytes(project);
  Project loaded;
  // The read takes the current project and fills loaded; it must report Ok.
  ASSERT_EQ(ReadProjectBytes(bytes, QStringLiteral("links.x16"), project, loaded).status,
            ProjectFileStatus::Ok);
  EXPECT_EQ(loaded.ChannelLinks[3], project.ChannelLinks[3]);
  project = loaded;
  tools.Update_Tools_Form_elements(false);
  EXPECT_EQ(rows(0), (QStringList{"32  C5", "01  P1"}));
}

// A controller's list can hold a word that is no link between two links; the
// reader clears it. The link behind it must still be on the page (which ends
// the list at its first unused entry), and an Add must not wipe it: the
// report would have printed it and the next write sent it.
TEST_F(LinksPageTest, ALinkBehindAClearedEntryIsShownAndSurvivesAnAdd) {
  // The same checks are run on a record that went through a controller image and on one that went
  // through a project file.
  for (const bool fromController : {false, true}) {
    SCOPED_TRACE(fromController ? "controller" : "project file");
    Project written = project;
    written.ChannelLinks[3] = {0x8503, 0x8005, 0x8101};  // the middle one: high byte 128, no link
    project = fromController ? test::throughDeviceImage(written, program.Texts, context.clock)
                             : test::throughProjectFile(written, context.clock, settings);
    project.CurChannel = 3;
    open(Page::Links);
    // Both surrounding links are listed; the cleared middle word does not end the list.
    EXPECT_EQ(rows(0), (QStringList{"05  A4", "01  A2"}));

    typeLink(0, "7", "C1");
    QTest::mouseClick(page->widgets().Command1[0], Qt::LeftButton);
    EXPECT_EQ(rows(0), (QStringList{"05  A4", "01  A2", "07  C1"}));
    // After the Add, the rows built from a device image of the project match the page, so the link
    // behind the cleared slot is still in what gets written.
    EXPECT_EQ(links::linkRows(test::throughDeviceImage(project, program.Texts, context.clock), 3), rows(0));
  }
}

}  // namespace
}  // namespace hvx
