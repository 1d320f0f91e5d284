// The cut-scene screen: its play list, the movie player and its requests, the page buttons, the case-file pages and the hand-over to the story.
#include "game/screens/CCutsceneScreen.h"

#include <SDL.h>

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/FlashPlayer.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/CueListener.h"
#include "framework/media/Sound.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "game/state/GameSettings.h"

namespace {

// Plays a list of cut-scene items, each a Flash movie or a case-file page, and then hands control
// back to the story. SetPlayList splits the list and restarts the screen, and PlayNextItem takes
// the front item off and shows it, skipping what cannot play. A movie drives the page buttons and
// asks for texts and sounds through its external calls, while a case page slides its members in
// and offers its continue button when the last pin lands. Button clicks either go back to the
// movie or ask DoState for the next item. When the list is empty, DoState chooses between the
// story and the main menu.
constexpr const char16_t* kArgumentsBegin = u"<arguments><string>";
constexpr const char16_t* kArgumentsEnd = u"</string></arguments>";

// The next movie for the developer keys; negative means not started. It belongs to the program and
// not to one screen, so the count survives a screen being rebuilt.
int movieNumber = -1;

bool Has(const WString& text, const char16_t* part) { return text.find(part) != WString::npos; }

// The five entities of XML text back to their characters; anything else stays.
WString XmlUnescape(const WString& text) {
  static const struct {
    const char16_t* entity;
    char16_t character;
  } kEntities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
  WString out;
  // One pass over the input, and what has been written out is not looked at again: "&amp;lt;"
  // becomes "&lt;" and not "<".
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == u'&') {
      for (const auto& e : kEntities) {
        const WString entity(e.entity);
        if (text.compare(i, entity.size(), entity) == 0) {
          out += e.character;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The argument of a request: the text between the first opening marker and
// the first closing marker after it; false when either is missing.
bool Argument(const WString& request, WString* argument) {
  const size_t begin = request.find(kArgumentsBegin);
  if (begin == WString::npos) return false;
  // For "<arguments><string>D12</string></arguments>" the opening marker is found at 0, from is 19
  // and end is 22, which gives "D12". The search for the closing marker starts at from, so one
  // standing earlier in the request is not taken.
  const size_t from = begin + WString(kArgumentsBegin).size();
  const size_t end = request.find(kArgumentsEnd, from);
  if (end == WString::npos) return false;
  *argument = XmlUnescape(request.substr(from, end - from));
  return true;
}

}  // namespace

// --- the movie player ---------------------------------------------------------------------

CSimpleFlashCutScene::CSimpleFlashCutScene(CCutsceneScreen* screen, Cast* cast)
    : CastMemberFlash(cast, 0, 0, 800, 600, 100, nullptr), screen_(screen) {
  SetName(u"CutsceneMovie");
}

CSimpleFlashCutScene::~CSimpleFlashCutScene() = default;

void CSimpleFlashCutScene::LoadMovie(const WString& file) {
  // A new movie starts off its final page, or the first click on the next button would leave it
  // instead of turning its page.
  finalPage_ = false;
  FlashLoadMovie(file);
  Show();
}

void CSimpleFlashCutScene::AcceptNextPage() {
  FlashCallFunction(u"AcceptedNextPage", WString(), WString());
  if (screen_) screen_->PageTurned(1);
}

void CSimpleFlashCutScene::AcceptPrevPage() {
  FlashCallFunction(u"AcceptedPrevPage", WString(), WString());
  if (screen_) screen_->PageTurned(-1);
}

// Requests are told apart by a piece of their text, and the first match in the order below wins.
// Every request hides the page buttons first, so they stay hidden until the movie asks for a page
// again. Only the text look-up is answered with XML; the other requests get an empty string.
WString CSimpleFlashCutScene::OnFlashExternalInterfaceCall(const WString& request) {
  if (!screen_) return WString();
  screen_->HidePageButtons();
  if (Has(request, u"RequestNextPage") || Has(request, u"RequestPrevPage")) {
    screen_->OfferPageButtons();
    // Decides what the next button does: on the final page a click moves to the next item of the
    // list, on other pages it is passed to the movie.
    finalPage_ = Has(request, u"page=FinalPage");
    if (finalPage_) screen_->PrepareWhatFollows();
    return WString();
  }
  if (Has(request, u"GetDialogText")) {
    WString id;
    // A request without a readable argument still gets an answer: the look-up goes on with the id
    // "ERROR".
    if (!Argument(request, &id)) id = u"ERROR";
    WString text;
    if (!screen_->DialogText(id, &text))
      return u"<string>The actual look up is not finished, try again later!</string>";
    if (text.empty())
      return Format(u"<string>Unable to find %s?</string>", flashplayer::XmlEscape(id));
    // The text is placed inside XML, so its own markup characters must be escaped or they would
    // break the reply.
    return u"<string>" + flashplayer::XmlEscape(text) + u"</string>";
  }
  if (Has(request, u"PlayMusicSymbol")) {
    WString key;
    if (Argument(request, &key)) screen_->PlayMusic(key);
    return WString();
  }
  if (Has(request, u"SoundPlay")) {
    WString sound;
    if (Argument(request, &sound)) Sound::Play(sound, 0, nullptr);
    return WString();
  }
  return WString();
}

// --- the screen ---------------------------------------------------------------------------

CCutsceneScreen::CCutsceneScreen(GameScreenServices* owner) : CMDorsaScreen(owner) {
  SetName(u"CutsceneScreen");
  dialogTexts_ = std::make_unique<ConfigFile>(u"cfg/cutscenes.cfg");
  options_ = std::make_unique<ConfigFile>(u"cfg/cutscenescreen.cfg");
  fadeTime_ = options_->Value(u"options", u"button_fade_delay", 250).ToInt();
  // Without a Flash player no movie can play: the player member, with its
  // screen-sized picture, is made only where one can.
  if (flashplayer::Available()) {
    // Without a player movie_ stays null, and so it does after DestroyAll; code that uses it has
    // to test it first.
    movie_ = new CSimpleFlashCutScene(this, OwnCast());
    movie_->Hide();
  }
}

CCutsceneScreen::~CCutsceneScreen() = default;

void CCutsceneScreen::ResetMovieNumber() { movieNumber = -1; }

Cast* CCutsceneScreen::OwnCast() { return GetScreenCast(); }

FrPoint CCutsceneScreen::Pos(const WString& section, const FrPoint& def) {
  return options_ ? options_->ValueAsPoint(section, u"pos", def) : def;
}

// The button takes clicks as soon as it is made. A caller that wants it to wait must disable it,
// as CreateObjects and BuildCasePage do.
CastMemberButton* CCutsceneScreen::MakeButton(int id, const WString& key, const WString& section,
                                              const FrPoint& def) {
  const FrPoint at = Pos(section, def);
  auto* button = new CastMemberButton(OwnCast(), key, id, at.x, at.y, 10);
  button->AllowClicks(true);
  button->SetButtonListener(this);
  return button;
}

void CCutsceneScreen::EnableButton(CastMemberButton* button, bool on) {
  if (!button) return;
  button->AllowClicks(on);
  button->SetEnabled(on);
}

void CCutsceneScreen::RemoveMember(CastMember* member) {
  if (!member) return;
  // The flag has to be set before the member leaves the cast, as leaving is when it takes effect.
  // The caller must drop its pointer afterwards.
  member->DeleteOnRemovedFromCast(true);
  member->SetCast(nullptr);
}

void CCutsceneScreen::RemovePage() {
  for (CastMember* member : pageMembers_) RemoveMember(member);
  for (CastMemberImage* flyer : flyers_) RemoveMember(flyer);
  pageMembers_.clear();
  flyers_.clear();
  // The stamp is also in pageMembers_ and has just been removed with them, so here the pointer is
  // only cleared; removing it again would touch a deleted member.
  stamp_ = nullptr;
  RemoveMember(continueButton_);
  continueButton_ = nullptr;
}

void CCutsceneScreen::SetPlayList(const WString& list) {
  playList_.clear();
  StringUtils::SplitString(list, u"|", playList_);
  const WString forced = GameSettings::Current().ForcedCutscene();
  // A forced cut-scene from the settings replaces the whole list, not just its first item.
  if (!forced.empty()) playList_.assign(1, forced);
  Restart();
}

void CCutsceneScreen::Restart() {
  page_ = 0;
  // Must come before CreateObjects, which does nothing while built_ is set. The list is not
  // refilled here: play goes on with the items still in it.
  DestroyObjects();
  CreateObjects();
}

void CCutsceneScreen::CreateObjects() {
  if (built_) return;
  // The page buttons outlive DestroyObjects and are reused. Whether new or kept, they are put back
  // to transparent, hidden and disabled, ready for OfferPageButtons to fade in.
  if (!prevButton_)
    prevButton_ = MakeButton(kPrevButton, u"cs_prev_button", u"prev_button", FrPoint(50, 512));
  if (!nextButton_)
    nextButton_ = MakeButton(kNextButton, u"cs_next_button", u"next_button", FrPoint(750, 512));
  for (CastMemberButton* button : {prevButton_, nextButton_}) {
    button->SetAlpha(0);
    button->Show(false);
    EnableButton(button, false);
  }
  PlayNextItem();
  built_ = true;
}

void CCutsceneScreen::DestroyObjects() {
  if (!built_) return;
  RemovePage();
  built_ = false;
}

// Goes further than DestroyObjects, which leaves the movie player and the page buttons for the
// next list. Those are removed here even when no page is built.
void CCutsceneScreen::DestroyAll() {
  DestroyObjects();
  if (movie_) {
    movie_->SetFinalPage(false);
    movie_->Hide();
    RemoveMember(movie_);
    movie_ = nullptr;
  }
  RemoveMember(prevButton_);
  RemoveMember(nextButton_);
  prevButton_ = nextButton_ = nullptr;
}

// "swf=a.swf" and a plain "a.swf" are both movies, "case_opened=12" is the page of pet 12, and
// "foo=3" is unknown. An empty text comes out as a movie without a name, which PrepareWhatFollows
// relies on.
CCutsceneScreen::Item CCutsceneScreen::ParseItem(const WString& text) {
  std::vector<WString> parts;
  StringUtils::SplitString(text, u"=", parts);
  if (parts.size() < 2) return {Item::kMovie, text};
  if (parts[0] == u"swf") return {Item::kMovie, parts[1]};
  if (parts[0] == u"case_opened") return {Item::kCaseOpened, parts[1]};
  if (parts[0] == u"case_closed") return {Item::kCaseClosed, parts[1]};
  return {Item::kUnknown, WString()};
}

// True when an item is on show, false when the list has run out. An empty list asks for no state
// by itself, so that the caller can choose what follows.
bool CCutsceneScreen::PlayNextItem() {
  if (playList_.empty()) return false;
  page_ = 0;
  const WString text = playList_.front();
  // Taken off before it is played, so each skip shortens the list and the recursion ends. With
  // "foo=1|swf=a.swf" the first item is dropped and the nested call plays a.swf.
  playList_.erase(playList_.begin());
  const Item item = ParseItem(text);
  if (item.kind == Item::kUnknown) {
    DebugVar2(LogInfo, u"The cut-scene item \"%s\" is of no known kind: skipped", text);
    // Skipped like a movie that cannot play: a list that runs out so hands
    // control back to the story.
    if (PlayNextItem()) return true;
    ChangeState(CutsceneStateBackToStory, 1);
    return false;
  }
  if (movie_) {
    movie_->SetFinalPage(false);
    movie_->Hide();
  }
  // The old page must go before BuildCasePage fills the same lists, or the new members would be
  // removed along with the old.
  RemovePage();
  if (item.kind == Item::kMovie) return PlayMovieItem(item.value);
  BuildCasePage(item.value, item.kind == Item::kCaseClosed);
  return true;
}

bool CCutsceneScreen::PlayMovieItem(const WString& file) {
  bool playable = File::Exists(file);
  if (playable && !flashplayer::Available()) {
    DebugVar2(LogInfo, u"There is no Flash player: the movie %s is skipped", file);
    playable = false;
  }
  // A missing file, or no player to show it, moves on to the next item, and the result is that
  // item's. When nothing is left, the story is asked for after 1 ms.
  if (!playable || !movie_) {
    if (!PlayNextItem()) {
      ChangeState(CutsceneStateBackToStory, 1);
      return false;
    }
    return true;
  }
  movie_->LoadMovie(file);
  // The music key is the file's name without folder and ending. For
  // "images/cutscenes/flash/cutscene_007.swf" begin is 23, the search for ".swf" starts 9
  // characters on, past "cutscene_", and finds 35, so the key is "cutscene_007". A file named
  // otherwise starts no music.
  const size_t begin = file.find(u"cutscene_");
  if (begin != WString::npos) {
    const size_t end = file.find(u".swf", begin + 9);
    if (end != WString::npos) PlayMusic(file.substr(begin, end - begin));
  }
  return true;
}

// The member is made at an offset from its resting place and moves there in ms milliseconds. With
// at (100, 50), dx 200 and dy -600 it starts at (300, -550).
CastMemberImage* CCutsceneScreen::Slide(const WString& key, FrPoint at, int dx, int dy, uint32_t ms,
                                        int priority) {
  auto* member = new CastMemberImage(OwnCast(), key, at.x + dx, at.y + dy, priority);
  member->MoveTo(at.x, at.y, ms, false, 10.0f);
  return member;
}

void CCutsceneScreen::BuildCasePage(const WString& petId, bool closed) {
  Cast* cast = OwnCast();
  if (!cast) return;
  auto* background = new CastMemberImage(cast, u"case_open_closed_background", 0, 0, 100);
  // Anywhere on the page: the click lands a page still arriving.
  background->SetID(kCasePage);
  background->UsePerPixelAccuracy(false);
  background->SetButtonListener(this);
  pageMembers_.push_back(background);

  // Made anew for each case page, because RemovePage deletes it. It stays hidden and disabled
  // until Cue hears that the last pin has landed.
  continueButton_ = MakeButton(kContinueButton, u"cs_next_button", u"next_button", FrPoint(0, 0));
  EnableButton(continueButton_, false);
  continueButton_->Show(false);

  pageMembers_.push_back(Slide(closed ? u"found_header" : u"missing_header",
                               Pos(u"flyer_header", FrPoint(0, 0)), 200, -600, 1000, 100));

  // The flyer: every frame of the pet's picture side by side. A pet the
  // catalogue does not know leaves the page without it.
  CPetsInfo* pets = GetScript() ? GetScript()->GetPetsInfo() : nullptr;
  const WString picture = pets ? pets->GetPetFullImageById(petId) : WString();
  if (picture.empty()) {
    DebugVar2(LogInfo, u"The case-file page of the unknown pet \"%s\" has no flyer", petId);
  } else {
    const FrPoint at = Pos(u"flyer_image", FrPoint(0, 0));
    CastMemberImage* first = Slide(picture, at, 200, -600, 1000, 100);
    flyers_.push_back(first);
    const int w = first->GetW();
    for (int i = 1; i < first->GetNumFrames(); ++i) {
      // Each further frame starts with the same offset and takes the same time as the first, so
      // the strip moves as one picture. With at.x 100 and a width of 150, frame 2 starts at x 600
      // and comes to rest at 400.
      auto* frame = new CastMemberImage(cast, picture, at.x + w * i + 200, at.y - 600, 100);
      frame->SetFrame(i, 0);
      frame->MoveTo(at.x + w * i, at.y, 1000, false, 10.0f);
      flyers_.push_back(frame);
    }
  }

  pageMembers_.push_back(
      Slide(u"found_footer", Pos(u"flyer_footer", FrPoint(0, 0)), 200, -600, 1000, 100));

  // The papers take 1000 ms, and the pins follow them at 1500, 2000, 2500 and 3000. The slowest
  // pin must stay in the last row, because the loop below leaves tack on that row and its landing
  // brings the continue button.
  static const struct {
    const char16_t* key;
    const char16_t* section;
    int dx, dy;
    uint32_t ms;
  } kTacks[] = {{u"tack01", u"tack1", -200, -600, 1500},
                {u"tack02", u"tack2", 200, -600, 2000},
                {u"tack03", u"tack3", -200, 600, 2500},
                {u"tack04", u"tack4", 200, 600, 3000}};
  CastMemberImage* tack = nullptr;
  for (const auto& t : kTacks) {
    tack = Slide(t.key, Pos(t.section, FrPoint(0, 0)), t.dx, t.dy, t.ms, 70);
    pageMembers_.push_back(tack);
  }
  // The last pin to land shows the continue button.
  tack->SetName(u"Tack");
  tack->SetCueListener(this);
  tack->SetMoveCue();

  // A found pet's flyer no longer says MISSING: a FOUND band is pasted over
  // its header, sliding in with it (where the file places one).
  if (closed && !flyers_.empty() && options_ != nullptr &&
      options_->ValueExists(u"flyer_found_band", u"pos")) {
    pageMembers_.push_back(Slide(u"found_flyer_band", Pos(u"flyer_found_band", FrPoint(0, 0)), 200,
                                 -600, 1000, 90));
  }

  if (closed) {
    // Loaded with the first closed case and kept for later ones.
    if (!stampAnimation_)
      stampAnimation_ = std::make_unique<ConfigFile>(u"cfg/animations/CutsceneScreen/stamp.cfg");
    stamp_ = new CastMemberImage(cast, u"case_closed_stamp", 0, 0, 10);
    stamp_->Hide();
    stamp_->ContinueAnimation(stampAnimation_.get(), nullptr, 0, 1);
    pageMembers_.push_back(stamp_);
  }
}

void CCutsceneScreen::LandCasePage() {
  for (CastMember* member : pageMembers_) member->EndMoveNow();
  for (CastMember* member : flyers_) member->EndMoveNow();
  // The stamp's script waits for the pins before it presses the stamp on: a
  // page landed at once is stamped at once, its wait cut short, so that a
  // click that lands the page never brings the continue button before the
  // stamp. (A page left to land shows the button with its last pin, a frame
  // before the stamp's own wait ends.)
  if (stamp_ != nullptr && stamp_->GetNextState() == kStampPressState &&
      stamp_->GetStateDelay() > 1)
    stamp_->ChangeState(kStampPressState);
}

void CCutsceneScreen::Cue(CastMember* member, int type, int /*data*/) {
  // Only the pin named "Tack" ending its move counts. The continue button may already be gone with
  // its page, hence the test after this one.
  if (type != kCueMoveEnded || !member || member->GetName() != u"Tack") return;
  if (!continueButton_) return;
  continueButton_->Show(true);
  EnableButton(continueButton_, true);
  PrepareWhatFollows();
}

void CCutsceneScreen::PrepareWhatFollows() {
  // While the page on show is read, what follows it is made ready: the next
  // item's picture, or after the list's last page the story's next step (a
  // level's searches) and the picture of the first page it shows.
  WString next;
  if (!playList_.empty()) {
    // The item is only looked at here; PlayNextItem takes it off the list later.
    next = playList_.front();
  } else if (CDQGameStateData* game = GetScript() ? GetScript()->GetGameState() : nullptr) {
    game->PrepareNextStep();
    std::vector<WString> items;
    StringUtils::SplitString(game->NextIntroCutscene(), u"|", items);
    if (!items.empty()) next = items.front();
  }
  const Item item = ParseItem(next);
  CPetsInfo* pets = GetScript() ? GetScript()->GetPetsInfo() : nullptr;
  // The returned picture name is not needed: the call is made for the picture itself, which
  // BuildCasePage asks for later under the same id. Movies, and the empty text left when nothing
  // follows, need no such step.
  if (pets && (item.kind == Item::kCaseOpened || item.kind == Item::kCaseClosed))
    pets->GetPetFullImageById(item.value);
}

void CCutsceneScreen::HidePageButtons() {
  if (prevButton_) prevButton_->Show(false);
  if (nextButton_) nextButton_->Show(false);
}

void CCutsceneScreen::OfferPageButtons() {
  // There is nothing to go back to on the first page, so the previous button is offered from the
  // second page on.
  if (page_ > 0 && prevButton_) {
    prevButton_->FadeShow(255, static_cast<uint32_t>(fadeTime_), nullptr);
    EnableButton(prevButton_, true);
  }
  if (nextButton_) {
    nextButton_->FadeShow(255, static_cast<uint32_t>(fadeTime_), nullptr);
    EnableButton(nextButton_, true);
  }
}

// False means there are no texts to look in. An id that is not found still gives true, with an
// empty text, and the movie gets a different reply for each case.
bool CCutsceneScreen::DialogText(const WString& id, WString* text) {
  if (!dialogTexts_) return false;
  *text = static_cast<WString>(dialogTexts_->Value(u"dialog", id, u""));
  return true;
}

void CCutsceneScreen::PlayMusic(const WString& key) {
  if (GetScript()) GetScript()->PlayScreenMusic(key);
}

void CCutsceneScreen::ButtonClicked(int id, int /*value*/) {
  // A state change takes at least 1 ms: one asked for in 0 would never come.
  const int fade = std::max(1, fadeTime_);
  auto fadeOutPageButtons = [this, fade]() {
    for (CastMemberButton* button : {prevButton_, nextButton_}) {
      if (!button) continue;
      button->FadeHide(static_cast<uint32_t>(fade), nullptr);
      // Disabled as soon as the fade starts, so that a second click on a fading button does not
      // turn another page.
      EnableButton(button, false);
    }
  };
  switch (id) {
    case kPrevButton:
      Sound::Play(u"AU_DIALOG_SELECT", 0, nullptr);
      if (movie_) movie_->AcceptPrevPage();
      fadeOutPageButtons();
      break;
    case kNextButton:
      Sound::Play(u"AU_DIALOG_SELECT", 0, nullptr);
      fadeOutPageButtons();
      // Without a movie, or on its final page, there is no page left to turn: the next item
      // follows once the buttons have had their fade time.
      if (movie_ && !movie_->IsFinalPage()) {
        movie_->AcceptNextPage();
      } else {
        ChangeState(CutsceneStateNextItem, fade);
      }
      break;
    case kContinueButton:
      // Disabled at once, so that a second click during the delay does not ask for another item.
      EnableButton(continueButton_, false);
      ChangeState(CutsceneStateNextItem, fade);
      break;
    case kCasePage:
      LandCasePage();
      break;
    default:
      break;
  }
}

// Ctrl must be held, and either the cheat mode or the cut-scene debugging setting must be on.
bool CCutsceneScreen::DeveloperKeys() {
  if ((SDL_GetModState() & KMOD_CTRL) == 0) return false;
  if (GetScript() && GetScript()->CheatMode()) return true;
  return GameSettings::Current().CutsceneDebugging();
}

void CCutsceneScreen::PlayNumberedMovie() {
  auto first = [] { return GameSettings::Current().StartAtCutscene(); };
  if (movieNumber < 0) movieNumber = first();
  const WString file = Format(u"images/cutscenes/flash/cutscene_%03d.swf", movieNumber);
  // The number moves on after its file name is made: 7 plays cutscene_007.swf and leaves 8 for the
  // next call. Past kLastMovie it returns to the starting movie of the settings.
  if (++movieNumber > GameSettings::kLastMovie) movieNumber = first();
  if (Framework* framework = GetScript() ? GetScript()->GetFramework() : nullptr)
    framework->SetTitle(file, u"images/gameicon.gif");
  // This replaces what was left of the list and starts playing at once, so DoState has only to
  // wait afterwards. A forced cut-scene still takes precedence over the numbered movie.
  SetPlayList(file);
}

void CCutsceneScreen::OnActivate(bool active) {
  CMDorsaScreen::OnActivate(active);
  // The left panel is hidden while the screen is active and comes back when it is left.
  if (GetScript()) GetScript()->ShowLeftPanel(!active);
}

void CCutsceneScreen::DoState(int state) {
  CMDorsaScreen::DoState(state);
  GameScreenServices* script = GetScript();
  switch (state) {
    case CutsceneStateEntry:
      GroupShow(true);
      if (script) script->ShowLoadingSplash(false);
      ChangeState(CutsceneStateWait);
      break;
    case CutsceneStateNextItem: {
      if (DeveloperKeys()) {
        PlayNumberedMovie();
        ChangeState(CutsceneStateWait);
        break;
      }
      if (PlayNextItem()) {
        ChangeState(CutsceneStateWait);
        break;
      }
      CDQGameStateData* game = script ? script->GetGameState() : nullptr;
      // The story's next page is a cut-scene's too (a level's intro): it
      // follows at once, with no loading picture between the two pages.
      if (game && !game->NextIntroCutscene().empty()) {
        ChangeState(CutsceneStateBackToStory, 1);
        break;
      }
      if (script) script->ShowLoadingSplash(true);
      // A level of 0 or more, or no game state at all, returns to the story after 500 ms with the
      // loading picture up. A level below 0 marks the final cut-scene, handled below.
      if (!game || game->GetLevel() >= 0) {
        ChangeState(CutsceneStateBackToStory, 500);
        break;
      }
      // The game's final cut-scene is over: back to the main menu.
      game->SetLevel(0);
      game->SetLevelState(LevelStateOnMap);
      // script needs no test here: game is not null, and it was reached through script.
      script->ReturnToMenuAccepted();
      // Saved after the level and its state are set, so that the file holds the reset game. Map
      // debugging leaves the save alone.
      if (!script->MapDebugging()) game->Save();
      DestroyObjects();
      break;
    }
    case CutsceneStateBackToStory: {
      // The page goes before the story advances. If that step gives this screen a new play list,
      // the new page is then not the one torn down.
      DestroyObjects();
      if (CDQGameStateData* game = script ? script->GetGameState() : nullptr) game->AdvanceStory();
      break;
    }
    default:
      break;
  }
}
