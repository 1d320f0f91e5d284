// The map screen: its layout file, its location buttons and the screen itself.
#include "game/screens/CMapScreen.h"

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Sound.h"
#include "game/screens/CCommonDonationBox.h"
#include "game/screens/GameTimers.h"
#include "game/state/CDQGameStateData.h"

namespace {

void PlaySound(const char16_t* name) { Sound::Play(name, nullptr, -1, 1); }

// Binding each element by reference picks the ReleaseMember overload that nulls the slot before
// the member goes, so no stale pointer is left in the vector while the rest are being released.
template <typename T>
void ReleaseAll(std::vector<T*>& members) {
  for (T*& member : members) ReleaseMember(member);
  members.clear();
}

}  // namespace

// --- the layout -----------------------------------------------------------------------------

CMapConfigFile::CMapConfigFile(const WString& fileName) : ConfigFile(fileName) {
  SetKindLabel(u"CMapConfigFile");
  SetName(u"CMapConfigFile");
  shelterPos = ValueAsPoint(u"Map", u"ShelterPos", FrPoint(0, 0));
  debug = Value(u"Map", u"Debug", 0).ToInt() != 0;
  font = configresources::GetFont(*this, u"Map");
  fontColor = ValueAsColor(u"Map", u"FontColor", Color(0, 0, 0, 255));
  cluesPos1 = ValueAsPoint(u"ClueList", u"CluesPos1", FrPoint(0, 0));
  cluesPos2 = ValueAsPoint(u"ClueList", u"CluesPos2", FrPoint(0, 0));
  cluesText1 = Value(u"ClueList", u"CluesText1", kNoDefault).GetText();
  cluesText2 = Value(u"ClueList", u"CluesText2", kNoDefault).GetText();
  cluesRemainingPos = ValueAsPoint(u"ClueList", u"CluesRemainingPos", FrPoint(0, 0));
  cluesRemainingText = Value(u"ClueList", u"CluesRemainingText", kNoDefault).GetText();
  cluesRemainingNumPos = ValueAsPoint(u"ClueList", u"CluesRemainingNumPos", FrPoint(0, 0));
  clueTextColor = ValueAsColor(u"ClueHeader", u"TextColor", Color(0, 0, 0, 255));
  clueFont = configresources::GetFont(*this, u"ClueHeader");
}

// The fonts obtained in the constructor are given back here, which ties every text member built
// from them to the lifetime of this layout object.
CMapConfigFile::~CMapConfigFile() {
  configresources::SafeFontDelete(font);
  configresources::SafeFontDelete(clueFont);
  font = nullptr;
  clueFont = nullptr;
}

// --- a location button ----------------------------------------------------------------------

CMapLocationButton::CMapLocationButton(CMapScreen* map, int page, int index, const WString& picture,
                                       const FrPoint& pos)
    : CastMemberButton(map->GetScreenCast(), picture, 599, pos.GetX(), pos.GetY(), 40),
      map_(map),
      page_(page) {
  SetName(u"MapLocation");
  SetButtonListener(map);
  // A new button holds no locations yet, so it starts disabled; AddLocation or OpenSearch enables
  // it with the first open flag.
  SetEnabled(false);
  CMapConfigFile* layout = map->GetLayout();
  // Without a layout the number text gets a null font and opaque black, and its offset below stays
  // (0, 0).
  Font* font = layout != nullptr ? layout->font : nullptr;
  const Color colour = layout != nullptr ? layout->fontColor : Color(0, 0, 0, 255);
  number_ = new CastMemberTextImage(map->GetScreenCast(), WString(), font, colour, pos.GetX(),
                                    pos.GetY(), 39, 64, 0);
  number_->Justify(2, true);
  // Because the number joins the button's group, DestroyObjects has to take it out again before
  // the two are released separately.
  AddToGroup(number_);
  FrPoint offset(0, 0);
  if (layout != nullptr)
    offset = layout->ValueAsPoint(Format(u"Page%d_Loc%d", page, index), u"RemainedCluesPos",
                                  FrPoint(0, 0));
  // The offset is relative to the button's own position: a button at (300, 200) with
  // RemainedCluesPos (20, -10) has its number centred at (320, 190). The text was created at the
  // bare position and is moved here.
  number_->CenterAt(pos.GetX() + offset.GetX(), pos.GetY() + offset.GetY(), false);
}

// The number is a cast member of its own, so showing and hiding are passed on to it explicitly.
void CMapLocationButton::Show() {
  CastMemberButton::Show();
  if (number_ != nullptr) number_->Show();
}

void CMapLocationButton::Hide() {
  CastMemberButton::Hide();
  if (number_ != nullptr) number_->Hide();
}

// Records are appended without merging. If a name is added twice, Find returns the first record
// and the second cannot be reached by name. With a count of 0 the name is still held, but no
// search of it can be opened. A closed record leaves the enabled state alone, so it does not undo
// an earlier open one.
void CMapLocationButton::AddLocation(const WString& name, int count, bool open) {
  locations_.push_back(Location{name, std::vector<bool>(count > 0 ? count : 0, open)});
  if (open && count > 0) SetEnabled(true);
}

bool CMapLocationButton::HasOpenSearch() const {
  for (const Location& location : locations_) {
    for (bool open : location.open) {
      if (open) return true;
    }
  }
  return false;
}

// The result points into locations_, so it must not be kept across a call of AddLocation, which
// may move the records.
CMapLocationButton::Location* CMapLocationButton::Find(const WString& name) {
  for (Location& location : locations_) {
    if (location.name == name) return &location;
  }
  return nullptr;
}

bool CMapLocationButton::HoldsLocation(const WString& name) const {
  for (const Location& location : locations_) {
    if (location.name == name) return true;
  }
  return false;
}

// The index counts from 0, unlike the search numbers of the map's interface. The null and range
// tests come before the flag is read, as the conditions are evaluated left to right. A second call
// for the same search returns false, which is how UpdateFromState recognises a duplicate pair.
bool CMapLocationButton::OpenSearch(const WString& name, int index) {
  Location* location = Find(name);
  if (location == nullptr || index < 0 || index >= static_cast<int>(location->open.size()) ||
      location->open[index])
    return false;
  location->open[index] = true;
  SetEnabled(true);
  RefreshRemainingClues();
  return true;
}

bool CMapLocationButton::CloseSearch(const WString& name, int index) {
  Location* location = Find(name);
  if (location == nullptr || index < 0 || index >= static_cast<int>(location->open.size()) ||
      !location->open[index])
    return false;
  location->open[index] = false;
  // The button stays enabled while another of its searches is open. Once the last one closes, the
  // recount finds nothing to add up and empties the number.
  if (!HasOpenSearch()) {
    SetEnabled(false);
    RefreshRemainingClues();
  }
  return true;
}

// The returned index counts from 0, so callers add 1 for the search number. With records Dock
// {false, false} and Park {false, true} the result is (Park, 1), meaning search 2 of Park.
std::pair<WString, int> CMapLocationButton::GetFirstOpenSearch() const {
  for (const Location& location : locations_) {
    for (size_t k = 0; k < location.open.size(); ++k) {
      if (location.open[k]) return {location.name, static_cast<int>(k)};
    }
  }
  return {WString(), -1};
}

void CMapLocationButton::RefreshRemainingClues() {
  GameScreenServices* script = map_->GetScript();
  CDQGameStateData* state = script != nullptr ? script->GetGameState() : nullptr;
  const bool replay = state != nullptr && state->IsReplay();
  long long sum = 0;
  if (script != nullptr) {
    for (const Location& location : locations_) {
      for (size_t k = 0; k < location.open.size(); ++k) {
        // Closed searches add nothing. The key takes the search number counted from 1, hence k +
        // 1, and the replay flag, so a replayed level is looked up under its own setting.
        if (location.open[k])
          sum += script->CountRemainingClues(
              SearchLocationKey(location.name, static_cast<int>(k) + 1, replay));
      }
    }
  }
  if (number_ == nullptr) return;
  // The sum is kept in a wider type and capped at INT32_MAX before it is narrowed to int. Two open
  // searches with 5 and 7 clues left show 12; a sum of 0, also the result without a script, shows
  // an empty text rather than a zero.
  if (sum > 0) {
    number_->SetTextNumber(sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum), false);
  } else {
    number_->SetText(WString(), false);
  }
}

// --- the screen -----------------------------------------------------------------------------

CMapScreen::CMapScreen(GameScreenServices* owner, const WString& layoutFile,
                       const WString& tabAnimationFile)
    : CMDorsaScreen(owner), layoutFile_(layoutFile), tabAnimationFile_(tabAnimationFile) {
  // Construction just remembers the two file names; both files are loaded in CreateObjects.
  SetName(u"CMapScreen");
}

CMapScreen::~CMapScreen() = default;

void CMapScreen::CreateObjects() {
  // A repeated call changes nothing; without this test every member would be created a second time
  // and the vectors would hold both sets.
  if (built_) return;
  Cast* cast = GetScreenCast();
  Cast* hud = GetScript() != nullptr ? GetScript()->GetCast() : nullptr;
  // The layout has to exist before anything else is built: the pages and captions read it, and
  // each location button fetches it through GetLayout in its constructor.
  layout_ = std::make_unique<CMapConfigFile>(layoutFile_);
  tabAnimation_ = std::make_unique<ConfigFile>(tabAnimationFile_);
  CMapConfigFile& layout = *layout_;

  // With debugging off debugLine_ stays null, which UpdateFromState checks before writing to it.
  if (layout.debug) {
    debugLine_ =
        new CastMemberTextImage(cast, WString(), layout.font, layout.fontColor, 160, 570, 10, 0, 0);
    debugLine_->SetName(u"MapDebugLine");
  }
  const int pages = PageCount();
  const FrPoint pagePos = layout.ValueAsPoint(u"Map", u"PagePos", FrPoint(0, 0));
  for (int i = 0; i < pages; ++i) CreatePage(cast, i, pagePos);
  CreateClueCaptions(hud);
  CreateHudWidgets();
  built_ = true;
}

// The cap is 600 - 500 - 1 = 99, so the tab ids run from 500 to 598 at most and a count of 120
// builds 99 pages. A negative count is returned as it is, and the loop in CreateObjects then
// builds no page.
int CMapScreen::PageCount() {
  const int pages = layout_->Value(u"Pages", u"Count", 0).ToInt();
  if (pages <= kMaxPages) return pages;
  DebugVar2(LogInfo, u"%s: %d pages, at most %d are built (more would share button ids)",
            layoutFile_, pages, kMaxPages);
  return kMaxPages;
}

void CMapScreen::CreatePage(Cast* cast, int i, const FrPoint& pagePos) {
  CMapConfigFile& layout = *layout_;
  const WString section = Format(u"Page%d", i);
  auto* tab = new CastMemberImage(cast, layout.Value(section, u"TabImg", u"").GetText(),
                                  160 + 160 * i, 0, 30);
  tab->SetName(u"MapTabImage");
  tabs_.push_back(tab);

  // The mask lies at the tab's position and is what receives the clicks, while the tab picture
  // only shows the state. An alpha of 1 keeps it practically invisible.
  auto* mask = new CastMemberImage(cast, u"tabs_mask", 160 + 160 * i, 0, 20);
  mask->SetAlpha(1);
  mask->SetName(u"MapTab");
  mask->AllowClicks(true);
  mask->UsePerPixelAccuracy(false);
  // ButtonClicked subtracts kTabIdBase to get the page back, so the id must follow the page
  // number.
  mask->SetID(kTabIdBase + i);
  mask->SetButtonListener(this);
  masks_.push_back(mask);

  auto* page = new CastMemberImage(cast, layout.Value(section, u"MapImg", u"").GetText(),
                                   pagePos.GetX(), pagePos.GetY(), 50);
  page->SetName(u"MapPage");
  page->Hide();
  // tabs_, masks_ and pages_ get one entry per page in the same step, so one index addresses the
  // same page in all three. UpdateFromState and SwitchPage depend on that.
  pages_.push_back(page);

  const int buttons = layout.Value(section, u"Locations", 0).ToInt();
  for (int j = 0; j < buttons; ++j) CreateLocationButton(i, j);
}

void CMapScreen::CreateLocationButton(int page, int index) {
  CMapConfigFile& layout = *layout_;
  const WString buttonSection = Format(u"Page%d_Loc%d", page, index);
  auto* button =
      new CMapLocationButton(this, page, index, layout.Value(buttonSection, u"Img", u"").GetText(),
                             layout.ValueAsPoint(buttonSection, u"Pos", FrPoint(0, 0)));
  // The id is taken before the button is appended, so id - kButtonIdBase is its index in buttons_.
  // Numbering runs on across pages: with four buttons on page 0, the first one on page 1 gets 604.
  button->SetID(kButtonIdBase + static_cast<int>(buttons_.size()));
  buttons_.push_back(button);
  const int locations = layout.Value(buttonSection, u"LocCount", 0).ToInt();
  for (int k = 0; k < locations; ++k) {
    std::vector<WString> parts;
    StringUtils::SplitString(layout.Value(buttonSection, Format(u"Loc%d_Id", k), u"").GetText(),
                             u",", parts);
    const WString name = parts.empty() ? WString() : parts[0];
    // An id entry of "Dock,1" with 3 sets gives Dock three open searches; "Dock" alone, or any
    // other second part, gives three closed ones. These flags hold until the first
    // UpdateFromState, which sets them all anew.
    const bool open = parts.size() >= 2 && parts[1] == u"1";
    button->AddLocation(name, layout.Value(buttonSection, Format(u"Loc%d_Sets", k), 0).ToInt(),
                        open);
  }
}

void CMapScreen::CreateClueCaptions(Cast* hud) {
  CMapConfigFile& layout = *layout_;
  caption1_ = new CastMemberTextImage(hud, layout.cluesText1, layout.clueFont, layout.clueTextColor,
                                      layout.cluesPos1.GetX(), layout.cluesPos1.GetY(), 10, 115, 0);
  caption2_ = new CastMemberTextImage(hud, layout.cluesText2, layout.clueFont, layout.clueTextColor,
                                      layout.cluesPos2.GetX(), layout.cluesPos2.GetY(), 10, 115, 0);
  // Wrapping is switched on before the image is made. The captions stay hidden until OnActivate
  // shows them.
  for (CastMemberTextImage* caption : {caption1_, caption2_}) {
    caption->SetWrap(true);
    caption->CreateImage();
    caption->Hide();
  }
  const Color black(0, 0, 0, 255);
  remainingCaption_ = new CastMemberText(
      hud, layout.cluesRemainingText, layout.clueFont, layout.clueTextColor, layout.clueTextColor,
      black, 150, layout.cluesRemainingPos.GetX(), layout.cluesRemainingPos.GetY(), 10);
  remainingNumber_ = new CastMemberText(
      hud, WString(), layout.clueFont, layout.clueTextColor, layout.clueTextColor, black, 150,
      layout.cluesRemainingNumPos.GetX(), layout.cluesRemainingNumPos.GetY(), 10);
  for (CastMemberText* text : {remainingCaption_, remainingNumber_}) {
    text->Justify(2);
    text->SetNoShadow(true);
    // Each text is set to itself once justification and shadow are chosen, so both settings are in
    // place when the text is applied.
    text->SetText(text->GetText());
    text->Hide();
  }
  remainingNumber_->SetTextNumber(RemainingClues(), false);
}

void CMapScreen::CreateHudWidgets() {
  // The heads-up widgets on the game state's counters, in the script's cast.
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  // The counters are fetched from the game state once, at build time; without a state the widgets
  // are built on null.
  donationBox_ = new CCommonDonationBox(this, state != nullptr ? state->GetDonations() : nullptr);
  donationBox_->Hide();
  clockView_ = new CCommonGameTimer(this, state != nullptr ? state->GetClock() : nullptr);
  clockView_->Hide();
}

void CMapScreen::DestroyObjects() {
  if (!built_) return;
  // Both widgets are detached first, before any member is released.
  if (donationBox_ != nullptr) donationBox_->Detach();
  if (clockView_ != nullptr) clockView_->Detach();
  for (CMapLocationButton* button : buttons_) {
    if (button == nullptr) continue;
    CastMemberTextImage* number = button->GetNumberText();
    // The number leaves the group before it is released, so that the button's group no longer
    // refers to it when the button itself goes. Each button still stores the pointer afterwards,
    // so none may be shown or hidden between this loop and its release.
    button->RemoveFromGroup(number);
    ReleaseMember(number);
  }
  ReleaseAll(buttons_);
  ReleaseAll(tabs_);
  ReleaseAll(masks_);
  ReleaseAll(pages_);
  ReleaseMember(caption1_);
  ReleaseMember(caption2_);
  ReleaseMember(remainingCaption_);
  ReleaseMember(remainingNumber_);
  ReleaseMember(debugLine_);
  ReleaseMember(donationBox_);
  ReleaseMember(clockView_);
  layout_.reset();
  tabAnimation_.reset();
  // selected_ is deliberately untouched and outlives a rebuild; UpdateFromState checks it against
  // the new number of buttons before using it.
  shownPage_ = -1;
  built_ = false;
}

int CMapScreen::RemainingClues() {
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  return state != nullptr ? state->GetRemainingClues() : 0;
}

// --- open searches --------------------------------------------------------------------------

int CMapScreen::FindButton(const WString& location) {
  // The result is an index into buttons_, not a button id. If two buttons hold the same location,
  // the first one wins for every lookup by name.
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->HoldsLocation(location)) return static_cast<int>(i);
  }
  return -1;
}

// Search numbers start at 1 and flags at 0. A number of 0 becomes index -1, which OpenSearch
// refuses.
bool CMapScreen::EnableSearch(const WString& location, int number) {
  const int i = FindButton(location);
  return i >= 0 && buttons_[i]->OpenSearch(location, number - 1);
}

bool CMapScreen::HoldsSearch(const WString& location, int number) {
  const int i = FindButton(location);
  if (i < 0) return false;
  for (const CMapLocationButton::Location& record : buttons_[i]->GetLocations()) {
    if (record.name == location)
      return number >= 1 && number <= static_cast<int>(record.open.size());
  }
  return false;
}

// False means either open or unknown, so it does not prove that a search is open. With flags
// {true, false}, number 1 gives false, 2 gives true and 3 gives false.
bool CMapScreen::IsSearchClosed(const WString& location, int number) {
  const int i = FindButton(location);
  if (i < 0) return false;
  for (const CMapLocationButton::Location& record : buttons_[i]->GetLocations()) {
    if (record.name != location) continue;
    return number >= 1 && number <= static_cast<int>(record.open.size()) &&
           !record.open[number - 1];
  }
  return false;
}

void CMapScreen::DisableAllSearches() {
  for (CMapLocationButton* button : buttons_) {
    // The loop walks a copy of the records while CloseSearch changes the flags of the real ones.
    // Searches already closed are refused there and cost nothing.
    for (const CMapLocationButton::Location& record :
         std::vector<CMapLocationButton::Location>(button->GetLocations())) {
      for (size_t k = 0; k < record.open.size(); ++k)
        button->CloseSearch(record.name, static_cast<int>(k));
    }
  }
}

void CMapScreen::EnableAllSearches() {
  for (CMapLocationButton* button : buttons_) {
    for (const CMapLocationButton::Location& record :
         std::vector<CMapLocationButton::Location>(button->GetLocations())) {
      for (size_t k = 0; k < record.open.size(); ++k)
        button->OpenSearch(record.name, static_cast<int>(k));
    }
  }
}

bool CMapScreen::PageHasOpenSearch(int page) {
  for (CMapLocationButton* button : buttons_) {
    if (button->GetPage() == page && button->HasOpenSearch()) return true;
  }
  return false;
}

void CMapScreen::UpdateFromState() {
  GameScreenServices* script = GetScript();
  CDQGameStateData* state = script != nullptr ? script->GetGameState() : nullptr;
  Map_GameStateData* map = state != nullptr ? state->GetMapData() : nullptr;
  // While debugging, every search is opened and the game state's list is not consulted.
  if (script != nullptr && script->MapDebugging()) {
    EnableAllSearches();
  } else {
    // Everything is closed first, so no flag from the layout or an earlier visit survives, and a
    // refusal by EnableSearch below means that the search is unheld or listed twice.
    DisableAllSearches();
    // A damaged layout may have lost the button of a search: the search
    // then stays in the level (and in the saved game), only not offered.
    const bool damagedLayout = layout_ != nullptr && layout_->NumErrors() > 0;
    if (map != nullptr) {
      // A pair no button takes is dropped, and the next one is then at the same place.
      for (size_t i = 0; i < map->locations.size();) {
        // With an intact layout and a Park of 3 searches, the list (Dock, 1), (Dock, 1), (Park, 9)
        // shrinks to (Dock, 1): the second pair is already open and the third is out of range.
        if (EnableSearch(map->locations[i].first, map->locations[i].second)) {
          ++i;
        } else if (damagedLayout) {
          DebugVar2(LogError,
                    u"%s is damaged: the search %s %d stays in the level without its button",
                    layout_->GetFileName(), map->locations[i].first, map->locations[i].second);
          ++i;
        } else {
          DebugVar2(LogInfo, u"The map has no closed search %s %d: it leaves the level",
                    map->locations[i].first, map->locations[i].second);
          map->locations.erase(map->locations.begin() + static_cast<long>(i));
        }
      }
    }
  }
  const int remaining = RemainingClues();
  if (debugLine_ != nullptr) {
    debugLine_->SetText(
        Format(u"Level \u2116%d. Searches remained: %d. Clues remained: %d.",
               state != nullptr ? state->GetLevel() : 0,
               map != nullptr ? static_cast<int>(map->locations.size()) : 0, remaining),
        false);
  }
  if (remainingNumber_ != nullptr) remainingNumber_->SetTextNumber(remaining, false);

  for (size_t j = 0; j < pages_.size(); ++j) {
    pages_[j]->Hide();
    // These frames are provisional; the tab of the page chosen below is set to selected afterwards
    // and so overrides its frame here.
    tabs_[j]->SetFrame(PageHasOpenSearch(static_cast<int>(j)) ? kTabNormal : kTabNoSearch, 0);
  }
  for (CMapLocationButton* button : buttons_) button->Hide();

  const int count = static_cast<int>(buttons_.size());
  int page = 0;
  // The page of the last chosen button is kept while that button has an open search. Otherwise the
  // first button with one becomes the selection. If no search is open at all, the old selection's
  // page is shown, or page 0 when there was none.
  if (selected_ >= 0 && selected_ < count && buttons_[selected_]->HasOpenSearch()) {
    page = buttons_[selected_]->GetPage();
  } else {
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i) {
      if (buttons_[i]->HasOpenSearch()) first = i;
    }
    if (first >= 0) {
      selected_ = first;
      page = buttons_[first]->GetPage();
    } else if (selected_ >= 0 && selected_ < count) {
      page = buttons_[selected_]->GetPage();
    }
  }
  // Reached with an invalid page when the layout has no pages; nothing is shown then and
  // shownPage_ keeps its value.
  if (page < 0 || page >= static_cast<int>(pages_.size())) return;
  pages_[page]->Show();
  tabs_[page]->SetFrame(kTabSelected, 0);
  ShowPage(page);
}

// Only the buttons are switched here; callers set the page pictures and tab frames themselves.
void CMapScreen::ShowPage(int page) {
  shownPage_ = page;
  for (CMapLocationButton* button : buttons_) button->Show(button->GetPage() == page);
}

// The selected button does not change, so the next UpdateFromState may return to that button's
// page instead of this one.
void CMapScreen::SwitchPage(int page) {
  for (size_t i = 0; i < pages_.size(); ++i) {
    const int p = static_cast<int>(i);
    if (p == page) {
      pages_[i]->Show();
      tabs_[i]->SetFrame(kTabSelected, 0);
    } else {
      pages_[i]->Hide();
      tabs_[i]->SetFrame(kTabNormal, 0);
    }
    // A page without an open search has its tab greyed and dimmed, which
    // also keeps clicks off it.
    if (!PageHasOpenSearch(p)) {
      tabs_[i]->SetFrame(kTabNoSearch, 0);
      tabs_[i]->ContinueAnimation(tabAnimation_.get(), nullptr, MapTabStateDimmed, 1);
    }
  }
  ShowPage(page);
}

void CMapScreen::StoreState() {
  CDQGameStateData* state = GetScript() != nullptr ? GetScript()->GetGameState() : nullptr;
  Map_GameStateData* map = state != nullptr ? state->GetMapData() : nullptr;
  if (map == nullptr) return;
  // The searches a damaged layout has no button for stay as they are.
  std::vector<std::pair<WString, int>> kept;
  if (layout_ != nullptr && layout_->NumErrors() > 0) {
    // The leftovers must be collected before the list is replaced below. Searches that a button
    // does hold are left out, because their flags alone decide whether they are written again.
    for (const auto& pair : map->locations)
      if (!HoldsSearch(pair.first, pair.second)) kept.push_back(pair);
  }
  map->locations = std::move(kept);
  for (CMapLocationButton* button : buttons_) {
    for (const CMapLocationButton::Location& record : button->GetLocations()) {
      for (size_t k = 0; k < record.open.size(); ++k) {
        // Flags {true, false, true} of Dock are stored as (Dock, 1) and (Dock, 3), the numbering
        // that EnableSearch turns back into indexes.
        if (record.open[k]) map->locations.emplace_back(record.name, static_cast<int>(k) + 1);
      }
    }
  }
}

// --- clicks, states and activation ----------------------------------------------------------

void CMapScreen::ButtonClicked(int id, int /*data*/) {
  // The sound comes before the id is examined, so it is also heard for a greyed tab or an id that
  // matches nothing.
  PlaySound(u"AU_DIALOG_SELECT");
  const int pages = static_cast<int>(pages_.size());
  const int buttons = static_cast<int>(buttons_.size());
  if (id == kJournalId) {
    ChangeState(MapStateToJournal);
  } else if (id >= kTabIdBase && id < kTabIdBase + pages) {
    // A greyed tab (its page has no open search) leaves the map as it is.
    if (tabs_[id - kTabIdBase]->GetFrame() != kTabNoSearch) SwitchPage(id - kTabIdBase);
  } else if (id >= kButtonIdBase && id < kButtonIdBase + buttons) {
    // The choice is remembered even if no search starts, and decides which page UpdateFromState
    // prefers on return.
    selected_ = id - kButtonIdBase;
    const std::pair<WString, int> search = buttons_[selected_]->GetFirstOpenSearch();
    GameScreenServices* script = GetScript();
    CDQGameStateData* state = script != nullptr ? script->GetGameState() : nullptr;
    // An index of -1 means the button has no open search, and nothing is started.
    if (script != nullptr && search.second >= 0)
      script->StartSearch(search.first, search.second + 1, state != nullptr && state->IsReplay());
  }
}

void CMapScreen::DoState(int state) {
  CMDorsaScreen::DoState(state);
  GameScreenServices* script = GetScript();
  switch (state) {
    case MapStateEntry: {
      GroupShow(true);
      // The map is brought up to date before the loading picture is taken away, so its previous
      // contents do not show.
      UpdateFromState();
      if (script != nullptr) script->ShowLoadingSplash(false);
      CDQGameStateData* game = script != nullptr ? script->GetGameState() : nullptr;
      // Both conditions are needed: a complete level moves the story on only while the level state
      // is still on the map.
      if (game != nullptr && game->GetLevelState() == LevelStateOnMap && game->IsLevelComplete())
        game->AdvanceStory();
      break;
    }
    case MapStateToJournal:
      PlaySound(u"AU_GOTO");
      if (script != nullptr) script->ShowJournal(true);
      break;
    case MapStateDebugSearchOrder:
      PlaySound(u"AU_GOTO");
      if (script != nullptr) script->RunDebugSearchOrder();
      break;
    default:
      break;
  }
}

void CMapScreen::OnActivate(bool active) {
  CMDorsaScreen::OnActivate(active);
  if (GetScript() != nullptr) GetScript()->EnableJournalButton(active);
  // These texts live in the script's cast, so they do not leave with the screen and must be
  // switched by hand. They are null until CreateObjects has run.
  for (CastMember* text : std::initializer_list<CastMember*>{caption1_, caption2_,
                                                             remainingCaption_, remainingNumber_}) {
    if (text != nullptr) text->Show(active);
  }
  if (clockView_ != nullptr) {
    if (active) {
      clockView_->Show();
      clockView_->SetRebase();
      clockView_->SetCountingEnabled(true);
    } else {
      clockView_->Hide();
      clockView_->SetCountingEnabled(false);
    }
  }
  if (donationBox_ != nullptr) {
    if (active) {
      donationBox_->Show();
      // The text is refreshed at each activation, since donations may have changed while the box
      // was hidden.
      donationBox_->UpdateText();
    } else {
      donationBox_->Hide();
    }
  }
  for (CastMemberImage* tab : tabs_) {
    // Frames 0 and 1, normal and selected, pass the test; a greyed tab keeps its dimmed look. The
    // loop runs on activation and deactivation alike, and does nothing before the build because
    // tabs_ is empty.
    if (tab->GetFrame() < kTabNoSearch)
      tab->ContinueAnimation(tabAnimation_.get(), nullptr, MapTabStateBright, 1);
  }
}
