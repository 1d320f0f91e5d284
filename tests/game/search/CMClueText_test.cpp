// Tests of the clue list: lines per shown name with their counts, the visible window, leaving lines and the lines below closing the gap, the release of a line at its animation's end, and the clue debugging clicks.
#include "game/search/CMClueText.h"

#include <cstdlib>
#include <utility>

#include "game/search/SearchScreenTestScene.h"

namespace {

// Drives the clue list through a search screen built from configuration written by each test.
// BuildNamed turns a list of names into items and the screen groups them into lines, which the
// helpers read back as text, visibility and drawn margins. Items are then taken out with
// RemoveClueLine, frames are run, and the positions, the cast and the blink counts are checked.
// Any configuration a test needs is written before BuildNamed, which builds the screen. Line
// indexes shift as soon as a line starts to leave, so tests keep a pointer to a line they still
// need, while item indexes keep their meaning.
class ClueTest : public SearchScreenTest {
 protected:
  // count items item_001.. with the names given (index i has names[i]).
  void BuildNamed(const std::vector<std::string>& names) {
    std::string layout = "[elements]\nelements=" + std::to_string(names.size()) + "\n";
    std::string names_cfg = "[names]\n", required = "[search_1_required]\n";
    for (size_t i = 0; i < names.size(); ++i) {
      char id[16];
      // Ids count from 1 with three digits while the element sections count from 0: index 0 gives
      // section element_0 with id item_001.
      std::snprintf(id, sizeof id, "item_%03d", static_cast<int>(i + 1));
      layout += "[element_" + std::to_string(i) + "]\nid=" + id + "\ntype=item\n";
      names_cfg += std::string(id) + "=" + names[i] + "\n";
      required += std::string(id) + "\n";
    }
    WriteLocation("Garden", "layout.cfg", layout);
    WriteLocation("Garden", "names.cfg", names_cfg);
    WriteLocation("Garden", "searches.cfg", required);
    Build("Garden", 1);
  }
  std::string Texts() {
    std::string s;
    for (const auto& line : screen->GetClueLines())
      s += (s.empty() ? "" : " | ") + wstr::ToUtf8(line.second->GetText());
    return s;
  }
  // One digit per listed line, so the length of the string also shows how many lines the list
  // still has.
  std::string Visible() {
    std::string s;
    for (const auto& line : screen->GetClueLines()) s += line.second->IsVisible() ? "1" : "0";
    return s;
  }
  // Indexes the current list: after a line leaves, the same index gives the line that followed it.
  CMClueText* Line(size_t i) { return screen->GetClueLines()[i].second; }
  // The blank columns left and right of a line's drawn text, within the
  // line's width; -1, -1 when nothing is drawn.
  static std::pair<int, int> Margins(CMClueText* line) {
    int first = -1, last = -1;
    for (int x = 0; x < line->GetW(); ++x) {
      for (int y = 0; y < line->GetH(); ++y) {
        // One drawn pixel is enough for a column, so the scan leaves the column there. The first
        // such column stays in first and the latest in last.
        if (line->GetOnPixelAlpha(line->GetX() + x, line->GetY() + y) > 0) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    }
    if (first < 0) return {-1, -1};
    // For a width of 115 with text drawn in columns 30 to 84, this gives 30 on the left and 115 -
    // 1 - 84 = 30 on the right.
    return {first, line->GetW() - 1 - last};
  }
  CSearchScreenItem* Item(size_t i) { return screen->GetItems()[i]; }
};

TEST_F(ClueTest, OneLinePerNameWithItsCount) {
  BuildNamed({"Key", "Cup", "Key", "Key"});
  EXPECT_EQ("Key (x3) | Cup", Texts());
  EXPECT_EQ(100, Line(0)->GetY());
  EXPECT_EQ(120, Line(1)->GetY());
  EXPECT_EQ(10, Line(1)->GetPriority());
  EXPECT_TRUE(ScriptCast()->Contains(Line(0)));

  // The argument is an item, not a line: items 0, 2 and 3 share the line "Key", so each removal
  // lowers its count by one and the last one makes the line leave.
  screen->RemoveClueLine(Item(0));
  EXPECT_EQ("Key (x2) | Cup", Texts());
  EXPECT_EQ(2, Line(0)->GetBlinkTimes()) << "it blinks twice";
  screen->RemoveClueLine(Item(2));
  EXPECT_EQ("Key | Cup", Texts());
  // Fetched before the last key goes, because Line(0) is "Cup" afterwards.
  CMClueText* key = Line(0);
  screen->RemoveClueLine(Item(3));
  EXPECT_EQ("Cup", Texts());
  EXPECT_TRUE(key->IsLeaving());
  EXPECT_EQ(1u, screen->GetClueEntry(u"Cup").size());
  EXPECT_TRUE(screen->GetClueEntry(u"Key").empty()) << "the entry stays, empty";
  screen->RemoveClueLine(Item(3));
  EXPECT_EQ("Cup", Texts()) << "a name without items changes nothing";
}

// Every line is centred in the list's width, also after its count changed:
// the list keeps one alignment.
TEST_F(ClueTest, LinesStayCentredWhenTheirCountChanges) {
  BuildNamed({"Key", "Cup", "Key", "Key"});
  auto centred = [&](const char* when) {
    for (size_t i = 0; i < screen->GetClueLines().size(); ++i) {
      const std::pair<int, int> m = Margins(Line(i));
      EXPECT_EQ(115, Line(i)->GetW()) << when;
      // Margins gives -1 and -1 for a line without drawn pixels, whose difference of 0 would pass
      // the centring check below. This check catches such an empty line.
      EXPECT_GE(m.first, 0) << when << ": line " << i << " shows its text";
      // Blank space does not always split evenly, so a difference of up to 2 px still counts as
      // centred.
      EXPECT_LE(std::abs(m.first - m.second), 2)
          << when << ": line " << i << " \"" << wstr::ToUtf8(Line(i)->GetText())
          << "\" has " << m.first << " px left and " << m.second << " px right of its text";
    }
  };
  centred("built");
  screen->RemoveClueLine(Item(0));
  centred("one key found");
}

TEST_F(ClueTest, OnlyTheFirstClueLinesAreShownWhileActive) {
  BuildNamed({"A", "B", "C", "D", "E", "F", "G", "H"});
  EXPECT_EQ("00000000", Visible()) << "inactive";
  screen->SetActive(true);
  EXPECT_EQ("11111100", Visible());
  // B leaves the list at once, so G goes from index 6 to index 5 and becomes the sixth and last
  // visible line, while H at index 6 stays hidden.
  screen->RemoveClueLine(Item(1));
  EXPECT_EQ("1111110", Visible()) << "G moved into the window";
  screen->SetActive(false);
  EXPECT_EQ("0000000", Visible());
}

TEST_F(ClueTest, LeavingLinesAreReleasedAtTheirAnimationsEnd) {
  // The leaving line gets a script that fades to 0 in 100 ms and cues at the end of the fade. It
  // must exist before the screen is built and the line leaves.
  WriteProgramFile("cfg/animations/Search/ClueTextAnimations.cfg",
                   "[State200]\nFadeTo=0\nFadeToTime=100\nFadeToCue=1\n[State201]\nDone=1\n");
  BuildNamed({"A", "B"});
  screen->SetActive(true);
  CMClueText* a = Line(0);
  // Counted while A is still a member, so the drop of exactly one below shows that A went and
  // nothing else did.
  const size_t before = ScriptCast()->GetCastMembers().size();
  screen->RemoveClueLine(Item(0));
  Frames(20);
  EXPECT_FALSE(ScriptCast()->Contains(a)) << "released, not left behind";
  EXPECT_EQ(before - 1, ScriptCast()->GetCastMembers().size());
}

TEST_F(ClueTest, WithoutTheAnimationFileALeavingLineStaysUntilTheListIsCleared) {
  BuildNamed({"A", "B"});
  screen->SetActive(true);
  CMClueText* a = Line(0);
  screen->RemoveClueLine(Item(0));
  Frames(20);
  EXPECT_TRUE(ScriptCast()->Contains(a));
  // Taken after the removal, so it still includes the leaving A as well as the listed B. Clearing
  // the list must release both, hence the 2 below.
  const size_t before = ScriptCast()->GetCastMembers().size();
  screen->ClearClueList();
  Frames(1);
  EXPECT_EQ(before - 2, ScriptCast()->GetCastMembers().size()) << "both lines left";
}

// The last line found leaves while the screen closes (its result dialog
// stops the line's fade): it must not stay over the map.
TEST_F(ClueTest, ALineStillLeavingIsHiddenWhenTheScreenIsLeft) {
  BuildNamed({"A", "B"});
  screen->SetActive(true);
  CMClueText* a = Line(0);
  screen->RemoveClueLine(Item(0));
  // Two frames are too few for the line to have gone, and the assertion below confirms it, so the
  // hiding is tested on a line that is still in the cast.
  Frames(2);
  ASSERT_TRUE(ScriptCast()->Contains(a));
  EXPECT_TRUE(a->IsVisible()) << "leaving, on the screen";
  screen->SetActive(false);
  Frames(1);
  EXPECT_FALSE(a->IsVisible()) << "left with its screen";
}

TEST_F(ClueTest, LinesBelowMoveUpOneAfterAnother) {
  BuildNamed({"A", "B", "C", "D"});
  screen->SetActive(true);
  // C and D are held by pointer because their indexes drop by one when A leaves. The waits use the
  // old indexes 2 and 3.
  CMClueText* c = Line(2);
  CMClueText* d = Line(3);
  screen->RemoveClueLine(Item(0));
  // C waits 100 + 2 x 50 ms, D 100 + 3 x 50 ms, then each moves 200 ms.
  Frames(19);
  EXPECT_EQ(140, c->GetY());
  // The counts fit frames of 10 ms: C starts at 200 ms, between frames 19 and 21, and D at 250 ms.
  // After 30 more frames, at 510 ms, both moves are over, as D ends at 450 ms.
  Frames(2);
  EXPECT_TRUE(c->IsMoving());
  EXPECT_FALSE(d->IsMoving());
  Frames(30);
  EXPECT_EQ(120, c->GetY());
  EXPECT_EQ(140, d->GetY());
  EXPECT_FALSE(c->IsMoving() || d->IsMoving());
}

// Waits of nothing in the configuration are the shortest waits: the lines
// below still close the gap.
TEST_F(ClueTest, WaitsOfNothingStillMoveTheLinesUp) {
  // Both waits are 0 here, so a move that needed a positive wait to start would leave B and C at
  // 120 and 140.
  WriteSearchConfig("[ClueList]\nMoveUpInitialDelay=0\nMoveUpDeltaDelay=0\n");
  BuildNamed({"A", "B", "C"});
  screen->SetActive(true);
  CMClueText* b = Line(1);
  CMClueText* c = Line(2);
  screen->RemoveClueLine(Item(0));
  Frames(40);
  EXPECT_EQ(100, b->GetY());
  EXPECT_EQ(120, c->GetY());
}

TEST_F(ClueTest, TwoLeavingInQuickSuccessionMoveTheRestOnceByTwoSpacings) {
  BuildNamed({"A", "B", "C", "D"});
  screen->SetActive(true);
  CMClueText* c = Line(2);
  screen->RemoveClueLine(Item(0));
  Frames(2);
  // The second removal comes while C still waits for its first move, so the two offsets of -20 add
  // up to -40 and C goes from 140 to 100 in one move.
  screen->RemoveClueLine(Item(1));
  EXPECT_EQ(-40, c->GetPendingOffset()) << "both requests before the move";
  Frames(60);
  EXPECT_EQ(100, c->GetY());
  // Line(1) is D by now: it began at 160 and also moved up by 40.
  EXPECT_EQ(120, Line(1)->GetY());
}

TEST_F(ClueTest, ALineLeavingWhileNeighboursMoveMakesThemJumpToTheirTargets) {
  BuildNamed({"A", "B", "C"});
  screen->SetActive(true);
  CMClueText* c = Line(2);
  screen->RemoveClueLine(Item(0));
  // C's wait of 200 ms is over but its move of 200 ms is not. The two assertions make sure it is
  // caught between 140 and 120.
  Frames(22);
  ASSERT_TRUE(c->IsMoving());
  ASSERT_GT(c->GetY(), 120);
  screen->RemoveClueLine(Item(1));
  // The jump gives the next move a whole position to start from: 120 - 20 = 100, with no part of
  // the interrupted move lost.
  EXPECT_EQ(120, c->GetY()) << "at the end of its first move";
  EXPECT_FALSE(c->IsMoving());
  Frames(60);
  EXPECT_EQ(100, c->GetY());
}

TEST_F(ClueTest, ClueDebuggingClicks) {
  owner->clueDebugging = true;
  BuildNamed({"A", "B", "A"});
  screen->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Line(0)->AllowClicks());
  const Fr::Rectangle& r = Line(0)->GetTotalScreenRect();
  // The count before the click is kept, so the checks on the Cup-like neighbour do not depend on
  // what a new item starts with.
  const int unblinked = Item(1)->GetBlinkTimes();
  screen->OnMouseUp(r.GetX() + 1, r.GetY() + 1, 1);
  EXPECT_EQ(5, Line(0)->GetBlinkTimes());
  EXPECT_EQ(5, Item(0)->GetBlinkTimes());
  // Item 2 has no line of its own: it blinks because its name "A" is the one on the clicked line.
  EXPECT_EQ(5, Item(2)->GetBlinkTimes());
  EXPECT_EQ(unblinked, Item(1)->GetBlinkTimes()) << "another name";
  // The switch is turned off after the lines were built and took clicks, so the second click shows
  // that it is consulted at the time of the click.
  owner->clueDebugging = false;
  const Fr::Rectangle& r1 = Line(1)->GetTotalScreenRect();
  screen->OnMouseUp(r1.GetX() + 1, r1.GetY() + 1, 1);
  EXPECT_EQ(unblinked, Item(1)->GetBlinkTimes()) << "only with clue debugging";
}

}  // namespace
