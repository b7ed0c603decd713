/*
 * Tests the per-channel link lists. Each LinkRecord has up to 32 places. A place in use has its
 * top bit set, its net in bits 8 and up and its target channel in the low byte, and the list ends
 * at the first place without the used bit. linkCount and linkRows read that list, addLink writes
 * behind its end and removeLink closes the gap. None of them sets Project::Modified. The fixture
 * starts from NewProject_Defaults, and its fill helper adds links and then clears Modified, so
 * every test starts unmarked.
 */
#include "model/LinkList.h"

#include "model/ChannelFields.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

namespace Link = field::Link;

class LinkLists : public ::testing::Test {
 protected:
  LinkLists() { NewProject_Defaults(project); }

  // Adds the (net, channel) pairs to channel ch in the given order. A failing ASSERT leaves only
  // this helper, and the calling test goes on with a partly filled list. Modified is cleared
  // afterwards because the tests check that adding and removing never set it.
  void fill(int ch, std::initializer_list<std::pair<int, int>> links) {
    for (const auto& [net, channel] : links) {
      ASSERT_EQ(links::addLink(project, ch, net, channel), links::AddResult::Added);
    }
    project.Modified = false;
  }

  Project project;
};

TEST_F(LinkLists, RowsShowNetWithTwoDigitsAndThe32ndNetAs32) {
  auto& list = project.ChannelLinks[3];
  // A row is the two-digit net, two spaces, then the channel as a letter and a digit. The examples
  // fit letter A plus channel/8 and digit channel%8+1, so 10 gives B3, 127 gives P8 and 64 gives
  // I1.
  list[0] = Link::makeEntry(5, 10);    // B3
  list[1] = Link::makeEntry(32, 127);  // bits 8..12 clear: listed as 32
  // The same kind of entry as a negative int: -32768 sets the used bit, 256*12 puts net 12 in bits
  // 8 and up, and 64 is the channel, shown as I1.
  list[2] = -32768 + 256 * 12 + 64;    // the old negative form of the same bits
  list[3] = 0x0105;                    // no used bit: the list ends here
  list[4] = Link::makeEntry(1, 1);
  // Only the three places before list[3] count. list[4] has the used bit but lies behind the end,
  // so it is neither counted nor listed.
  EXPECT_EQ(links::linkCount(project, 3), 3);
  EXPECT_EQ(links::linkRows(project, 3), (QStringList{"05  B3", "32  P8", "12  I1"}));
  EXPECT_TRUE(links::linkRows(project, 4).isEmpty());
  // Channels outside 0..127 have no list and count as zero.
  EXPECT_EQ(links::linkCount(project, 128), 0);
  EXPECT_EQ(links::linkCount(project, -1), 0);
}

// Marking the project is the editor's, which the links page calls for an
// added or removed link (tools/LinksPageTest).
TEST_F(LinkLists, AddStoresNet32AsA0AndLeavesModifiedToTheEditor) {
  ASSERT_EQ(links::addLink(project, 0, 32, 2), links::AddResult::Added);
  // Net 32 is stored as 32 << 8, which leaves bits 8..12 clear. Reading those bits back as 0 is
  // why the rows show it as 32.
  EXPECT_EQ(project.ChannelLinks[0][0], -32768 + 32 * 256 + 2);  // pattern 0xA002
  EXPECT_FALSE(project.Modified);
  ASSERT_EQ(links::addLink(project, 0, 5, 10), links::AddResult::Added);
  EXPECT_EQ(project.ChannelLinks[0][1], -32768 + 5 * 256 + 10);  // pattern 0x850A
  // Rows come out in the order the links were added.
  EXPECT_EQ(links::linkRows(project, 0), (QStringList{"32  A3", "05  B3"}));
}

TEST_F(LinkLists, RefusedAddsStoreNothingAndLeaveModified) {
  fill(7, {{1, 0}});
  struct Case {
    int ch;
    int net;
    int channel;
    links::AddResult result;
  };
  // A net outside 1..32 gives NoNet. A target that is NoChannel or outside 0..127 gives NoTarget.
  // A list channel outside 0..127 gives BadChannel.
  const Case cases[] = {
      {7, 0, 5, links::AddResult::NoNet},
      {7, 33, 5, links::AddResult::NoNet},
      {7, 4, NoChannel, links::AddResult::NoTarget},
      {7, 4, 128, links::AddResult::NoTarget},
      {7, 4, -1, links::AddResult::NoTarget},
      {128, 4, 5, links::AddResult::BadChannel},
      {-1, 4, 5, links::AddResult::BadChannel},
  };
  // Taken after fill, so each refused add is compared with a list that holds just the one link.
  const Project before = project;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ch << " " << c.net << " " << c.channel);
    EXPECT_EQ(links::addLink(project, c.ch, c.net, c.channel), c.result);
    EXPECT_EQ(project.ChannelLinks, before.ChannelLinks);
    EXPECT_FALSE(project.Modified);
  }
}

TEST_F(LinkLists, The32ndAddFillsTheListAndThe33rdIsRefused) {
  // Nets 1..31 to channels 0..30 fill places 0..30, so the add below takes the 32nd and last
  // place.
  for (int i = 0; i < 31; ++i) {
    ASSERT_EQ(links::addLink(project, 9, 1 + i, i), links::AddResult::Added);
  }
  EXPECT_EQ(links::addLink(project, 9, 32, 31), links::AddResult::Added);
  EXPECT_EQ(links::linkCount(project, 9), 32);
  // Channel 31 is D8 because 31/8 = 3 gives D and 31%8+1 = 8.
  EXPECT_EQ(links::linkRows(project, 9).back(), "32  D8");
  const LinkRecord full = project.ChannelLinks[9];
  // Cleared again, so the check below is about the refused add alone.
  project.Modified = false;
  EXPECT_EQ(links::addLink(project, 9, 1, 1), links::AddResult::ListFull);
  EXPECT_EQ(project.ChannelLinks[9], full);
  EXPECT_FALSE(project.Modified);
}

TEST_F(LinkLists, DuplicatesAreAllowed) {
  // The second identical pair is accepted, and both show as rows.
  fill(2, {{3, 3}, {3, 3}});
  EXPECT_EQ(links::linkRows(project, 2), (QStringList{"03  A4", "03  A4"}));
}

TEST_F(LinkLists, AddWritesBehindTheEndAndClearsWhatStoodThere) {
  auto& list = project.ChannelLinks[1];
  list[0] = Link::makeEntry(2, 2);
  list[1] = 0;                      // end of the list
  list[2] = Link::makeEntry(9, 9);  // left behind the end (a hand-made file)
  // The new link takes place 1, the first place without the used bit, and place 2 is zeroed. Had
  // it kept its value, the stale entry would now follow a used place and join the list as a third
  // row.
  ASSERT_EQ(links::addLink(project, 1, 4, 4), links::AddResult::Added);
  EXPECT_EQ(links::linkRows(project, 1), (QStringList{"02  A3", "04  A5"}));
  EXPECT_EQ(list[2], 0);
}

TEST_F(LinkLists, RemoveMovesTheLaterEntriesUp) {
  struct Case {
    int row;
    QStringList rows;
  };
  const Case cases[] = {
      {0, {"02  A2", "03  A3"}},
      {1, {"01  A1", "03  A3"}},
      {2, {"01  A1", "02  A2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Cleared for each case because fill appends behind whatever list the previous case left.
    project.ChannelLinks[4] = {};
    fill(4, {{1, 0}, {2, 1}, {3, 2}});
    ASSERT_TRUE(links::removeLink(project, 4, c.row));
    EXPECT_EQ(links::linkRows(project, 4), c.rows);
    EXPECT_FALSE(project.Modified) << "the editor marks it";
    // After one of three links is removed, places 2..31 must all be zero, so the place freed at
    // the end is cleared and does not keep a copy of the entry that moved up.
    for (int k = 2; k < links::kMaxLinks; ++k) {
      EXPECT_EQ(project.ChannelLinks[4][k], 0) << k;
    }
  }
}

TEST_F(LinkLists, RemoveOfARowNotInTheListChangesNothing) {
  fill(4, {{1, 0}, {2, 1}});
  const LinkRecord before = project.ChannelLinks[4];
  // Rows -1 and 2..32 are not among the two stored rows. Row 2 is refused even though place 2
  // exists.
  for (int row : {-1, 2, 31, 32}) {
    EXPECT_FALSE(links::removeLink(project, 4, row)) << row;
  }
  EXPECT_FALSE(links::removeLink(project, 128, 0));
  EXPECT_EQ(project.ChannelLinks[4], before);
  EXPECT_FALSE(project.Modified);
}

TEST_F(LinkLists, RemoveOfAFullListEmptiesTheLastPlace) {
  // Written directly, without addLink, to fill all 32 places with net 1 to channels 0..31.
  for (int i = 0; i < 32; ++i) {
    project.ChannelLinks[6][i] = Link::makeEntry(1, i);
  }
  ASSERT_TRUE(links::removeLink(project, 6, 0));
  EXPECT_EQ(links::linkCount(project, 6), 31);
  EXPECT_EQ(project.ChannelLinks[6][0], Link::makeEntry(1, 1));
  // With no 33rd place to move up, the last place is left zero.
  EXPECT_EQ(project.ChannelLinks[6][31], 0);
}

TEST_F(LinkLists, PageLayoutByType) {
  struct Case {
    int ch;
    int type;
    int basicOption;
    links::LinkPageLayout expected;
  };
  // Only Basic1 with BasicOption 1 limits the page to a single link. Roller types on channel 10
  // set pairSet with caption 35 or 39 depending on the type. On channel 127 the caption stays but
  // pairSet is lost. A pair channel or a timer gets none of these.
  const Case cases[] = {
      {0, Basic1, 0, {false, 0, false}},
      {0, Basic1, 1, {false, 0, true}},
      {0, Basic0, 1, {false, 0, false}},
      {10, RollerBlind, 0, {true, 35, false}},
      {10, RollerMaster, 0, {true, 39, false}},
      {127, RollerBlind, 0, {false, 35, false}},  // a head on the last channel has no partner
      {11, RollerBlind_Pair, 0, {false, 0, false}},
      {5, Timer_Pulse, 0, {false, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ch << " type " << c.type);
    // Both fields are written in every case because a case leaves its values behind for the next
    // one on the same channel.
    project.ChannelParams[c.ch][field::FuncType] = c.type;
    project.ChannelParams[c.ch][field::BasicOption] = c.basicOption;
    const links::LinkPageLayout layout = links::linkPageLayout(project, c.ch);
    EXPECT_EQ(layout.pairSet, c.expected.pairSet);
    EXPECT_EQ(layout.frameCaptionText, c.expected.frameCaptionText);
    EXPECT_EQ(layout.singleLinkOnly, c.expected.singleLinkOnly);
  }
}

}  // namespace
}  // namespace hvx
