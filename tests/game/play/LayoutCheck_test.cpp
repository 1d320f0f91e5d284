// The scripted player's layout check on a small cast: texts under and over pictures, texts cut at their width, texts that reach out of the window, members on their way, a dialog's label wider than its width and a dialog's paragraph that ends on a lone word.
#include "game/play/LayoutCheck.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/cast/MemberTestEnv.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/ImageResource.h"

namespace {

// The sheets of the pictures, which their members do not own; each test
// empties its cast before they go.
using Sheets = std::vector<std::unique_ptr<ImageResource>>;

// A picture of w x h, solid or wholly transparent, with per-pixel alpha.
CastMemberImage* Picture(Sheets* sheets, Cast* cast, int x, int y, int w, int h, int priority,
                         Uint8 alpha) {
  auto* sheet = new ImageResource(1, 1, w, h, Canvas::PerPixelFormat(), true);
  sheets->emplace_back(sheet);
  Color colour(200, 30, 30, alpha);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) Canvas::SetPixel(sheet->GetSurface(), px, py, colour);
  sheet->InitResource(1, 1);
  return new CastMemberImage(cast, x, y, priority, sheet, 0, 0);
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

// No fault when `fault` is empty; else one, holding `fault` and the text.
::testing::AssertionResult FaultsAre(const std::vector<std::string>& faults, const char* fault,
                                     const char* text) {
  if (*fault == '\0') {
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no fault expected: " << Joined(faults);
  }
  if (faults.size() != 1u)
    return ::testing::AssertionFailure() << "one fault expected: " << Joined(faults);
  if (faults[0].find(fault) == std::string::npos || faults[0].find(text) == std::string::npos)
    return ::testing::AssertionFailure() << "\"" << fault << "\" of \"" << text << "\" expected: "
                                         << faults[0];
  return ::testing::AssertionSuccess();
}

struct Case {
  const char* what;
  int textX, textWidth, justification;  // width 0: auto size
  int pictureX, pictureY, pictureW, pictureH, pictureZ;
  Uint8 pictureAlpha;
  const char* fault;  // a part of the one fault expected, "" none
};

TEST_F(MemberTest, LayoutCheckFindsCoveredCutAndOutlyingTexts) {
  // The text "Find these:" at (textX, 100) with priority 10; a picture over
  // it has a lower priority (painted later).
  const Case cases[] = {
      {"a picture under the text", 100, 0, 2, 90, 95, 120, 40, 20, 255, ""},
      {"a solid picture over the text", 100, 0, 2, 90, 95, 120, 40, 5, 255, "is covered by"},
      {"a picture over the text's corner only", 100, 0, 2, 100, 100, 3, 3, 5, 255, ""},
      {"a transparent picture over the text", 100, 0, 2, 90, 95, 120, 40, 5, 0, ""},
      {"a picture beside the text", 100, 0, 2, 300, 95, 40, 40, 5, 255, ""},
      {"the text reaching out of the window's left", -20, 0, 2, 300, 95, 40, 40, 5, 255,
       "reaches out of the window"},
      {"the text reaching out of the window's right", 760, 0, 2, 300, 95, 40, 40, 5, 255,
       "reaches out of the window"},
      {"the text wholly off the window", -400, 0, 2, 300, 95, 40, 40, 5, 255, ""},
      {"a wide right-justified member whose letters are inside", -200, 400, 3, 300, 95, 40, 40, 5,
       255, ""},
      {"a text cut at its width", 100, 30, 2, 300, 95, 40, 40, 5, 255, "is cut at its width 30"},
  };
  Sheets sheets;
  for (const Case& c : cases) {
    cast.reset(new Cast(&manager, nullptr));
    auto* text = new CastMemberTextImage(cast.get(), u"x", font.get(), Color(250, 240, 200, 255),
                                         c.textX, 100, 10, c.textWidth, 0);
    if (c.textWidth > 0) text->SetAutoSize(false);
    text->Justify(c.justification, false);
    text->SetText(u"Find these:", false);
    Picture(&sheets, cast.get(), c.pictureX, c.pictureY, c.pictureW, c.pictureH, c.pictureZ, c.pictureAlpha);
    EXPECT_TRUE(FaultsAre(layoutcheck::Faults(cast.get(), 800, 600, nullptr), c.fault,
                          "Find these:"))
        << c.what;
  }
  cast.reset();
}

// A text is covered once more than 1 in 20 of its letter points are. A
// plain text's points fill its box (every other pixel of its text width and
// height), so a strip one pixel high along its top row covers as many points
// as it has every other pixel.
TEST_F(MemberTest, LayoutCheckCallsATextCoveredBeyondOneInTwentyOfItsPoints) {
  const Color look(250, 240, 200, 255);
  auto* text = new CastMemberText(cast.get(), u"Find these: a collar", font.get(), look, look,
                                  Color(0, 0, 0, 255), 300, 100, 100, 10);
  const int columns = (text->GetTextW() + 1) / 2;
  const int points = columns * ((text->GetH() + 1) / 2);
  ASSERT_GT(points / 20, 3) << "a text of more than 80 points";
  ASSERT_LE(points / 20 + 1, columns) << "a strip along one row covers more than 1 in 20";
  struct Cover {
    int points;
    bool fault;
  } const covers[] = {{points / 20, false}, {points / 20 + 1, true}, {columns, true}};
  Sheets sheets;
  for (const Cover& c : covers) {
    SCOPED_TRACE(std::to_string(c.points) + " of " + std::to_string(points) + " points");
    CastMemberImage* strip = Picture(&sheets, cast.get(), 100, 100, 2 * c.points - 1, 1, 5, 255);
    const std::vector<std::string> faults = layoutcheck::Faults(cast.get(), 800, 600, nullptr);
    if (c.fault) {
      EXPECT_EQ(1u, faults.size()) << Joined(faults);
      EXPECT_NE(std::string::npos, Joined(faults).find("(" + std::to_string(c.points) + " of " +
                                                       std::to_string(points) + " points)"))
          << Joined(faults);
    } else {
      EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
    cast->Remove(strip, true);
    delete strip;
  }
  cast.reset();
}

// With the painted window, a text picture whose colour hardly stands out
// from what lies round its letters is a fault; the window here is one
// colour, as the map's water or paper round a number.
TEST_F(MemberTest, LayoutCheckFindsATextThatHardlyStandsOutFromItsGround) {
  EXPECT_NEAR(21.0, layoutcheck::Contrast(Color(255, 255, 255), Color(0, 0, 0)), 0.01);
  EXPECT_NEAR(1.0, layoutcheck::Contrast(Color(70, 130, 190), Color(70, 130, 190)), 0.01);
  struct Case {
    const char* what;
    Color text, ground;
    bool fault;
  } const cases[] = {
      {"dark brown on the water", Color(60, 30, 20), Color(70, 130, 190), true},
      {"dark brown on the paper", Color(60, 30, 20), Color(226, 212, 170), false},
      {"nearly black on the water", Color(20, 12, 8), Color(70, 130, 190), false},
      {"light on the water", Color(255, 250, 235), Color(70, 130, 190), true},
      {"light on the paper", Color(255, 250, 235), Color(226, 212, 170), true},
      {"light on a dark panel", Color(250, 240, 200), Color(44, 52, 86), false},
  };
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned(
      SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0), SDL_FreeSurface);
  SDL_Surface* window = owned.get();
  ASSERT_NE(nullptr, window);
  for (const Case& c : cases) {
    cast.reset(new Cast(&manager, nullptr));
    new CastMemberTextImage(cast.get(), u"4", font.get(), c.text, 300, 200, 10, 0, 0);
    SDL_FillRect(window, nullptr,
                 SDL_MapRGB(window->format, c.ground.GetR(), c.ground.GetG(), c.ground.GetB()));
    const std::vector<std::string> faults =
        layoutcheck::Faults(cast.get(), 800, 600, nullptr, window);
    if (c.fault) {
      ASSERT_EQ(1u, faults.size()) << c.what << ": " << Joined(faults);
      EXPECT_NE(std::string::npos, faults[0].find("stands out from what lies round it by"))
          << c.what << ": " << faults[0];
    } else {
      EXPECT_TRUE(faults.empty()) << c.what << ": " << Joined(faults);
    }
    EXPECT_TRUE(layoutcheck::Faults(cast.get(), 800, 600, nullptr).empty())
        << c.what << ": without the window nothing is tested";
  }
  cast.reset();
}

TEST_F(MemberTest, LayoutCheckSkipsHiddenMembersAndThePointer) {
  auto* text = new CastMemberTextImage(cast.get(), u"Key", font.get(), Color(), 100, 100, 10, 0, 0);
  ASSERT_GT(text->GetW(), 0);
  Sheets sheets;
  CastMemberImage* over = Picture(&sheets, cast.get(), 90, 95, 120, 40, 5, 255);
  EXPECT_EQ(1u, layoutcheck::Faults(cast.get(), 800, 600, nullptr).size());
  EXPECT_TRUE(layoutcheck::Faults(cast.get(), 800, 600, over).empty()) << "the pointer covers nothing";
  over->Hide();
  EXPECT_TRUE(layoutcheck::Faults(cast.get(), 800, 600, nullptr).empty()) << "a hidden picture";
  over->Show();
  text->Hide();
  EXPECT_TRUE(layoutcheck::Faults(cast.get(), 800, 600, nullptr).empty()) << "a hidden text";
  cast.reset();
}

// What glides is on its way, not at rest: a card flying off the top of the
// window takes its text across the window's edge, a picture gliding past
// passes over a text; neither is a fault then, and both are once at rest.
TEST_F(MemberTest, LayoutCheckLeavesMembersOnTheirWayAlone) {
  struct Row {
    const char* what;
    bool cardOut;       // the card and its text reach above the window
    bool pictureOver;   // a picture of a lower priority lies over the text
    bool cardGlides;    // the card (and with it its text) is on its way
    bool pictureGlides;
    const char* fault;  // a part of the one fault expected, "" none
  } const rows[] = {
      {"a card at rest above the window's edge", true, false, false, false, "reaches out of the window"},
      {"a card flying off the window", true, false, true, false, ""},
      {"a picture at rest over the text", false, true, false, false, "is covered by"},
      {"a picture gliding over the text", false, true, false, true, ""},
      {"a picture gliding over a card flying off", true, true, true, true, ""},
  };
  Sheets sheets;
  for (const Row& r : rows) {
    cast.reset(new Cast(&manager, nullptr));
    const int y = r.cardOut ? -6 : 100;
    CastMemberImage* card = Picture(&sheets, cast.get(), 90, y - 10, 200, 60, 20, 255);
    auto* text = new CastMemberTextImage(cast.get(), u"Biscuit", font.get(), Color(20, 20, 20, 255),
                                         100, y, 10, 0, 0);
    card->AddToGroup(text);
    CastMemberImage* over = Picture(&sheets, cast.get(), r.pictureOver ? 90 : 400, 300, 150, 50, 5, 255);
    if (r.pictureOver) over->Move(95, y - 5, true);
    if (r.cardGlides) card->MoveTo(90, -400, 500, false, 10.0f);
    if (r.pictureGlides) over->MoveTo(700, 500, 500, false, 10.0f);
    ASSERT_EQ(r.cardGlides, card->IsMoving()) << r.what;
    EXPECT_TRUE(FaultsAre(layoutcheck::Faults(cast.get(), 800, 600, nullptr), r.fault, "Biscuit"))
        << r.what;
  }
  cast.reset();
}

// A paragraph of a dialog's text box that wraps onto a last line of one
// word is a fault; one that ends on two words and a paragraph of one line
// are not. (A resizable dialog's text lines: DemoDialogs_test.)
TEST_F(MemberTest, LayoutCheckFindsAParagraphEndingOnALoneWord) {
  struct Row {
    const char* what;
    const char16_t* text;
    const char16_t* fits;  // what one line holds
    const char* fault;     // a part of the one fault expected, "" none
  } const rows[] = {
      {"the last word wraps alone", u"one two three", u"one two", "\"three\" alone"},
      {"two words on the last line", u"one two three four", u"one two", ""},
      {"a paragraph of one word", u"one two@three", u"one two", ""},
      {"the second paragraph ends alone", u"one@two three four", u"two three", "\"four\" alone"},
  };
  for (const Row& r : rows) {
    cast.reset(new Cast(&manager, nullptr));
    auto* dialog = new CastMemberDialog(cast.get(), 1, nullptr, nullptr);
    dialog->InitTextFont(font.get(), Color(255, 255, 255), 0, Color(0, 0, 0));
    dialog->CreateCanvas(400, 200);
    ASSERT_NE(nullptr, dialog->AddTextBox(r.text, 10, 10, Color(255, 255, 255), font.get(), 0,
                                          Dimension(W(r.fits) + 2, 150), 0, 5));
    dialog->Show();
    ASSERT_TRUE(dialog->IsVisible()) << r.what;
    EXPECT_TRUE(FaultsAre(layoutcheck::Faults(cast.get(), 800, 600, nullptr), r.fault, "of dialog"))
        << r.what;
  }
  cast.reset();
}

// A dialog's label laid out in a width must fit it, whatever its
// justification (a left one runs on into what lies beside it); one sized to
// its text has no width to fit.
TEST_F(MemberTest, LayoutCheckFindsADialogLabelWiderThanItsWidth) {
  const WString label = u"Friend (not valid):";
  struct Row {
    const char* what;
    int width, justify;
    const char* fault;  // a part of the one fault expected, "" none
  } const rows[] = {
      {"sized to its text", 0, 1, ""},
      {"a width that holds it", W(label) + 1, 1, ""},
      {"left-justified in a narrower width", W(label) - 15, 1, "is wider than its width"},
      {"right-justified in a narrower width", W(label) - 15, 3, "is wider than its width"},
  };
  for (const Row& r : rows) {
    cast.reset(new Cast(&manager, nullptr));
    auto* dialog = new CastMemberDialog(cast.get(), 1, nullptr, nullptr);
    dialog->InitTextFont(font.get(), Color(255, 255, 255), 0, Color(0, 0, 0));
    dialog->CreateCanvas(400, 200);
    ASSERT_NE(nullptr, dialog->AddText(label, 40, 10, r.justify, r.width));
    dialog->Show();
    EXPECT_TRUE(FaultsAre(layoutcheck::Faults(cast.get(), 800, 600, nullptr), r.fault,
                          "Friend (not valid):"))
        << r.what;
  }
  cast.reset();
}

}  // namespace
