// The search screen: building, drawing order, clue list, scenery loads and scene teardown.
#include "game/search/CSearchScreen.h"

#include <algorithm>
#include <memory>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/ImageResources.h"
#include "game/screens/CGameHintsAgent.h"
#include "game/search/CMClueText.h"
#include "game/search/CSearchConfigFile.h"
#include "game/search/CSearchScreenAnimation.h"
#include "game/search/CSearchScreenItem.h"
#include "game/search/CSearchScreenProp.h"
#include "game/search/SearchEvents.h"
#include "game/search/SearchItemFactory.h"
#include "game/state/DeveloperSettings.h"
#include "game/state/GameSettings.h"
#include "platform/System.h"

namespace {

// Builds a search scene from the data files of a location and keeps its clue list, drawing order
// and scenery loads in step with it. LoadSearch gathers the layout's ids, adds the required items
// and drops the excluded ones, and only then makes the objects, because the required names decide
// which elements become items and which mere scenery. Priorities and relations collected on the
// way are settled at the end by ApplyZOrder. Later the last scenery load to report lets play
// begin. The registries hold borrowed pointers, so ClearScene empties them as it takes the objects
// out of the cast.
WString Text(ConfigFile* cfg, const WString& section, const WString& key, const WString& def) {
  return cfg ? cfg->Value(section, key, def).GetText() : def;
}

// "item_%03d_%d": the variant of an item, cut to "item_%03d" of its first
// number; false for any other text.
bool CutItemVariant(const WString& key, WString* cut) {
  const WString prefix = u"item_";
  if (key.compare(0, prefix.size(), prefix) != 0) return false;
  size_t i = prefix.size();
  int number = 0, digits = 0;
  // Reads at most three digits: "item_0123_1" stops before the 3, finds no underscore there and is
  // refused.
  while (i < key.size() && digits < 3 && key[i] >= u'0' && key[i] <= u'9') {
    number = number * 10 + (key[i] - u'0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= key.size() || key[i] != u'_') return false;
  ++i;
  if (i < key.size() && (key[i] == u'-' || key[i] == u'+')) ++i;
  // Only the first character after the sign is checked. The number is written again with three
  // digits, so "item_7_2" and "item_007_-1" both give "item_007".
  if (i >= key.size() || key[i] < u'0' || key[i] > u'9') return false;
  *cut = Format(u"item_%03d", number);
  return true;
}

}  // namespace

CSearchScreen::CSearchScreen(GameScreenServices* owner)
    : CMDorsaScreen(owner),
      config_(std::make_unique<CSearchConfigFile>()) {
  SetName(u"CSearchScreen");
  winConfig_ = std::make_unique<ConfigFile>(u"cfg/dsscomp.cfg");
  lossConfig_ = std::make_unique<ConfigFile>(u"cfg/dssfail.cfg");
  AllowInput(true);
  AllowClicks(true);
}

CSearchScreen::~CSearchScreen() {
  // The heads-up members live in the script's cast and point back here.
  if (created_ || resultDialog_ != nullptr) DestroyObjects();
  // The lines live in the script's cast, which outlives the screen.
  ClearClueList();
}

// --- building ---------------------------------------------------------------------

void CSearchScreen::SetLocation(const WString& location, int number, bool replay) {
  replay_ = replay;
  SetName(location);
  location_ = location;
  searchNumber_ = number;
  GameScreenServices* script = GetScript();
  // Location and number are replaced as a pair. The screen's name, set above, stays the location
  // that was asked for.
  if (script && !script->GetForcedSearchLocation().empty()) {
    location_ = script->GetForcedSearchLocation();
    searchNumber_ = script->GetForcedSearchNumber();
  }
}

// Uses the location SetLocation stored, so that call has to come first.
void CSearchScreen::LoadImageGroup() { ImageResources::Load(config_->GetImageGroup(location_)); }

WString CSearchScreen::BuildDataPath(const WString& name, bool scriptFolder) {
  const WString folder = config_->GetSearchFolder();
  const WString path = (scriptFolder ? u"cfg/animations/" : u"images/") + folder + u"/" +
                       location_ + u"/" + name;
  // The folder, the location and the name are data: together they may not
  // leave the game folder.
  if (!File::StaysInside(path)) {
    DebugVar2(LogError, u"A search's data path leaves the game folder: %s - not used", path);
    return WString();
  }
  return scriptFolder ? path : SceneryPictureName(path);
}

WString CSearchScreen::SceneryPictureName(const WString& path) {
  // A location's ".png" picture ships as JPEG 2000: only the file name's own
  // ending counts, never a folder's.
  const size_t end = std::min(path.find(u'?'), path.size());
  // The search starts just before the end of the name, so a slash inside the parameters is not
  // taken for a folder. The test for 0 keeps end - 1 from wrapping round on an empty path.
  const size_t slash = end == 0 ? WString::npos : path.find_last_of(u"/\\", end - 1);
  const size_t nameStart = slash == WString::npos ? 0 : slash + 1;
  // Five characters are one of a name plus ".png". The test also keeps end - 4 below from wrapping
  // round.
  if (end < nameStart + 5) return path;  // no name before the ending
  WString ending = path.substr(end - 4, 4);
  StringUtils::ToLower(ending);
  if (ending != u".png") return path;
  WString name = path;
  name.replace(end - 3, 3, u"jp2");
  return u"j2k://" + name;
}

// Location and number are ignored here: the ones SetLocation stored, perhaps forced by the script,
// are used. The registries are added to and not reset, so an earlier scene has to be cleared
// before another is built.
void CSearchScreen::LoadSearch(const WString& /*location*/, int /*number*/, bool replay) {
  replay_ = replay;
  // Kept in memory only while the scene is built; bare lines are keys.
  auto open = [this](const char16_t* name) {
    // PickSectionKeys reads the lists of a search through their keys, so a line holding nothing
    // but an id has to survive the parsing.
    return std::make_unique<ConfigFile>(BuildDataPath(name, true),
                                        ConfigFile::Options().KeepLinesWithoutEquals());
  };
  std::unique_ptr<ConfigFile> layout = open(u"layout.cfg");
  std::unique_ptr<ConfigFile> names = open(u"names.cfg");
  std::unique_ptr<ConfigFile> items = open(u"items.cfg");
  std::unique_ptr<ConfigFile> searches = open(u"searches.cfg");

  ElementList elements;
  // Without the key the count is -1 and the loop below does not run; the scene then consists of
  // the required items alone.
  int count = layout->Value(u"elements", u"elements", -1).ToInt();
  if (count > kMaxElements) {
    DebugVar2(LogError, u"%s: [elements] elements=%d is more than a scene holds - %d used",
              layout->GetFileName(), count, kMaxElements);
    count = kMaxElements;
  }
  for (int i = 0; i < count; ++i) {
    // The index travels with the id because the selection adds and removes entries, after which a
    // place in the list no longer tells the layout section. An element without an id stays in,
    // since a prop can be built without one.
    elements.emplace_back(Text(layout.get(), Format(u"element_%d", i), u"id", u""), i);
  }
  searches->Value(u"searches", u"searches", -1);
  SelectSearchItems(elements, searches.get(), replay_);
  for (const auto& element : elements) {
    // An item the layout does not know is described in "items.cfg" under its own id, so that file
    // also stands in for the layout. Its section needs an "id" key, or CreateItemElement makes
    // nothing.
    if (element.second < 0) {
      CreateItemElement(element.first, names.get(), items.get(), items.get());
    } else {
      CreateElement(element.second, names.get(), layout.get(), items.get());
    }
  }
  // A relation may name an object made after its own, so the order can be settled only when the
  // whole scene has been built.
  ApplyZOrder();
}

int CSearchScreen::QuibHack() {
  return GameSettings::Current().QuibHack();
}

void CSearchScreen::SelectSearchItems(ElementList& elements, ConfigFile* searches, bool replay) {
  WString required = Format(u"search_%d_required", searchNumber_);
  const WString replaySection = Format(u"search_%d_replay", searchNumber_);
  // A replay has its own list only when the file holds that section: search 3 takes
  // "search_3_replay" if it exists, else "search_3_required" as on the first visit.
  if (replay && NamesSection(replaySection, searches) && replaySection.find(u':') == WString::npos)
    required = replaySection;
  // Has to run before the exclusions, which spare the names recorded here.
  AddRequiredItems(elements, searches, required, 0);
  // The diagnostics runner sees every item.
  if (QuibHack() == developer::kQuibDiagnostics) return;
  RemoveExcludedItems(elements, searches, Format(u"search_%d_exclusions", searchNumber_), 0);
}

std::vector<WString> CSearchScreen::PickSectionKeys(const WString& spec, ConfigFile* searches) {
  std::vector<WString> keys;
  if (!searches) return keys;
  // A spec "toys:2" means two keys of the section "toys"; without a colon the whole text is the
  // section and all its keys are kept.
  const size_t colon = spec.find(u':');
  const WString section = spec.substr(0, colon);
  for (const WString& key : searches->GetKeysInSection(section)) {
    WString trimmed = StringUtils::Trim(key);
    if (!trimmed.empty()) keys.push_back(trimmed);
  }
  if (colon == WString::npos) return keys;
  // A count below 0 keeps nothing, as 0 does.
  const int wanted = std::max(0, searchevents::WideToInt(spec.substr(colon + 1)));
  // Dropping random keys until the count fits leaves the survivors in file order. A count above
  // the number of keys drops nothing.
  while (static_cast<int>(keys.size()) > wanted) {
    const int index = Framework::RandInt(0, static_cast<int>(keys.size()) - 1);
    keys.erase(keys.begin() + index);
  }
  return keys;
}

bool CSearchScreen::NamesSection(const WString& key, ConfigFile* searches) {
  if (!searches) return false;
  const WString section = key.substr(0, key.find(u':'));
  // The lookup goes by prefix, so "search_1" may also bring up "search_10_required"; only an exact
  // match counts.
  for (const WString& candidate : searches->GetSectionsThatStartWith(section)) {
    if (candidate == section) return true;
  }
  return false;
}

void CSearchScreen::AddRequiredItems(ElementList& elements, ConfigFile* searches,
                                     const WString& spec, int depth) {
  // The outermost section has depth 0, so levels 0 to 15 are read and a section that leads back to
  // itself ends here instead of recursing without end.
  if (depth >= kMaxSectionDepth) {
    DebugVar2(LogAlways,
              u"Sections of the searches nest deeper than %d at %s: a section names itself "
              u"or an ancestor",
              kMaxSectionDepth, spec);
    return;
  }
  const std::vector<WString> keys = PickSectionKeys(spec, searches);
  // Goes from the last key to the first, so items missing from the layout are appended, and later
  // made, in reverse file order.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (NamesSection(*it, searches)) {
      // The key is passed on with its count, so an entry "toys:1" adds one random key of that
      // section.
      AddRequiredItems(elements, searches, *it, depth + 1);
      continue;
    }
    WString name = *it;
    WString cut;
    if (CutItemVariant(name, &cut)) name = cut;
    // Recorded even when the layout already has the element, since this name is what makes
    // CreateItemElement build an item there. A variant such as "item_012_3" is recorded as
    // "item_012".
    requiredNames_.push_back(name);
    const bool inLayout = std::any_of(elements.begin(), elements.end(),
                                      [&](const auto& e) { return e.first == name; });
    // A name listed twice finds its first entry above and is not added again.
    if (!inLayout) elements.emplace_back(name, -1);
  }
}

void CSearchScreen::RemoveExcludedItems(ElementList& elements, ConfigFile* searches,
                                        const WString& spec, int depth) {
  if (depth >= kMaxSectionDepth) {
    DebugVar2(LogAlways,
              u"Sections of the searches nest deeper than %d at %s: a section names itself "
              u"or an ancestor",
              kMaxSectionDepth, spec);
    return;
  }
  const std::vector<WString> keys = PickSectionKeys(spec, searches);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (NamesSection(*it, searches)) {
      RemoveExcludedItems(elements, searches, *it, depth + 1);
      continue;
    }
    // Required wins over excluded, whatever order the sections have in the file.
    if (IsRequired(*it)) continue;
    auto found = std::find_if(elements.begin(), elements.end(),
                              [&](const auto& e) { return e.first == *it; });
    // Takes out the first element with this id only; an id that is not in the scene is passed
    // over.
    if (found != elements.end()) elements.erase(found);
  }
}

bool CSearchScreen::IsRequired(const WString& name) const {
  return std::find(requiredNames_.begin(), requiredNames_.end(), name) != requiredNames_.end();
}

void CSearchScreen::CreateElement(int index, ConfigFile* names, ConfigFile* layout,
                                  ConfigFile* items) {
  const WString element = Format(u"element_%d", index);
  // Only the exact type "item" leads to the item path; any other or missing type makes a prop.
  if (Text(layout, element, u"type", u"") == u"item") {
    CreateItemElement(element, names, layout, items);
  } else {
    CreateProp(element, names, layout);
  }
}

void CSearchScreen::CreateItemElement(const WString& element, ConfigFile* names,
                                      ConfigFile* layout, ConfigFile* items) {
  const WString id = Text(layout, element, u"id", u"");
  if (id.empty()) return;
  std::unique_ptr<CSearchItemFactory> factory;
  // An item of the layout that this search does not require still appears, but as scenery made by
  // the prop factory.
  if (IsRequired(id)) {
    // Looks for the word anywhere in the behaviour text, so a longer value containing "animation"
    // also selects the animation factory.
    if (Text(items, id, u"behavior", u"").find(u"animation") != WString::npos) {
      factory = std::make_unique<CAnimationFactory>(this, element, names, layout, items);
    } else {
      factory = std::make_unique<CSimpleItemFactory>(this, element, names, layout, items);
    }
  } else {
    factory = std::make_unique<CPropFactory>(this, element, names, layout);
  }
  factory->Create();
}

void CSearchScreen::CreateProp(const WString& element, ConfigFile* /*names*/, ConfigFile* layout) {
  const WString path = BuildDataPath(Text(layout, element, u"img", u""), false);
  const FrPoint pos = layout ? layout->ValueAsPoint(element, u"pos", FrPoint(0, 0)) : FrPoint();
  const FrPoint& offset = config_->searchOffset;
  // The search offset moves the whole scenery: a layout position of (100, 40) with an offset of
  // (10, 5) puts the prop at (110, 45). Each prop uses up a priority, with or without an id.
  auto* prop = new CSearchScreenProp(this, path, pos.x + offset.x, pos.y + offset.y,
                                     NextPriority(), element, layout);
  const WString id = Text(layout, element, u"id", u"");
  // Only a registered id can be the target of another object's "above" or "below".
  if (!id.empty()) RegisterPriority(id, prop->GetPriority());
  props_.push_back(prop);
}

int CSearchScreen::NextPriority() {
  const int priority = nextPriority_;
  // Counts 10000, 9990, 9980 and so on. The gaps of ten leave room for the objects that
  // ApplyRelation puts one step beside another.
  nextPriority_ += priorityStep_;
  return priority;
}

void CSearchScreen::RegisterPriority(const WString& id, int priority) { priorities_[id] = priority; }

int CSearchScreen::GetRegisteredPriority(const WString& id) {
  auto it = priorities_.find(id);
  // The 0 doubles as the sign for an unknown id, and ApplyRelation skips a relation whose target
  // reads 0.
  return it == priorities_.end() ? 0 : it->second;
}

void CSearchScreen::AddAboveRelation(CSearchCastMemberBase* member, const WString& id) {
  aboveRelations_.emplace_back(member, id);
}

void CSearchScreen::AddBelowRelation(CSearchCastMemberBase* member, const WString& id) {
  belowRelations_.emplace_back(member, id);
}

// Places a member next to its target: with the target at 9990, "above" (offset -1) gives 9989 and
// "below" gives 9991, a lower number being nearer the front.
void CSearchScreen::ApplyRelation(const Relation& relation, int offset) {
  const int p = GetRegisteredPriority(relation.second);
  if (p == 0 || !relation.first) return;
  if (relation.first->GetPriority() == p + offset) return;
  relation.first->SetPriority(p + offset);
  // The new priority is registered so that relations naming this member follow it, in this pass or
  // the next.
  RegisterPriority(relation.first->GetSceneId(), p + offset);
}

void CSearchScreen::ApplyZOrder() {
  // One pass is not enough for a chain listed in an awkward order. If the cup goes above the plate
  // and the plate above a table at 9970, the first pass puts the cup by the plate's old place and
  // the plate at 9969; the second brings the cup to 9968.
  for (int pass = 0; pass < 4; ++pass) {
    for (const Relation& r : aboveRelations_) ApplyRelation(r, -1);
    for (const Relation& r : belowRelations_) ApplyRelation(r, +1);
  }
  aboveRelations_.clear();
  belowRelations_.clear();
}

void CSearchScreen::RegisterItemNames(CSearchScreenItem* item, ConfigFile* names) {
  const WString& id = item->GetSceneId();
  const WString byId = Text(names, u"names", id, id);
  // The most specific name wins: for the id "lamp" in search 3 that is "lamp_3", then "lamp", then
  // the id itself. It has to be set before AddClueLine, which groups clues by this name.
  item->SetShownName(Text(names, u"names", Format(u"%s_%d", id, searchNumber_), byId));
  items_.push_back(item);
  if (item->IsClue()) AddClueLine(item);
  if (!item->GetPetId().empty()) pets_.push_back(item->GetPetId());
}

void CSearchScreen::RemoveSceneMember(CastMember* member) {
  member->DeleteOnRemovedFromCast(true);
  // The deletion flag is set before the removal, so that leaving the cast also disposes of the
  // member. A member without a cast is only flagged.
  if (Cast* cast = member->GetCast()) cast->Remove(member, false);
}

void CSearchScreen::ClearScene() {
  for (CSearchScreenItem* item : items_) RemoveSceneMember(item);
  for (CSearchScreenProp* prop : props_) RemoveSceneMember(prop);
  for (CSearchScreenAnimation* animation : animations_) RemoveSceneMember(animation);
  items_.clear();
  // The kept clicks point at the items just removed, so they must not outlast them.
  keptClicks_.clear();
  props_.clear();
  animations_.clear();
  // The props are gone: nothing of theirs is pending any more.
  pendingLoads_.clear();
  aboveRelations_.clear();
  belowRelations_.clear();
  ImageResources::Purge(location_);
  requiredNames_.clear();
  priorities_.clear();
  pets_.clear();
  foundPets_.clear();
  removedCount_ = 0;
  foundClueCount_ = 0;
  // The next scene counts its drawing order from the front value again; going on from the old one
  // would push its objects ever further down.
  nextPriority_ = kFirstPriority;
  ClearClueList();
}

// --- the clue list ----------------------------------------------------------------

Cast* CSearchScreen::ClueCast() { return GetScript() ? GetScript()->GetCast() : nullptr; }

WString CSearchScreen::ClueNameWithCount(const WString& name) {
  auto it = clueEntries_.find(name);
  // Three items called "Key" show as "Key (x3)", a single one as "Key".
  if (it != clueEntries_.end() && it->second.size() != 1) {
    return Format(u"%s (x%d)", name, static_cast<int>(it->second.size()));
  }
  return name;
}

CMClueText* CSearchScreen::FindClueLine(const WString& name) {
  for (auto& line : clueLines_) {
    if (line.first == name) return line.second;
  }
  return nullptr;
}

// Gives a copy, so a caller can go through the items while lines and entries change.
std::vector<CSearchScreenItem*> CSearchScreen::GetClueEntry(const WString& name) const {
  auto it = clueEntries_.find(name);
  return it == clueEntries_.end() ? std::vector<CSearchScreenItem*>() : it->second;
}

void CSearchScreen::AddClueLine(CSearchScreenItem* item) {
  const WString& name = item->GetShownName();
  // Has to be asked before the next line, whose lookup creates the entry.
  const bool fresh = clueEntries_.find(name) == clueEntries_.end();
  clueEntries_[name].push_back(item);
  if (fresh) {
    const CSearchConfigFile& cfg = *config_;
    // Each new line goes below those already listed: with a base of 100 and a spacing of 20, the
    // third line lies at 140. Lines past the visible count get a place too and are hidden by
    // ShowClueList.
    const int y = cfg.clueBasePos.y + static_cast<int>(clueLines_.size()) * cfg.lineSpacing;
    auto* line = new CMClueText(this, ClueCast(), ClueNameWithCount(name), cfg.clueFont,
                                cfg.clueTextColor, cfg.clueBasePos.x, y, 10, 115, 0);
    line->Justify(2, true);
    if (GetScript() && GetScript()->ClueDebugging()) {
      line->AllowClicks(true);
      line->SetButtonListener(this);
    }
    clueLines_.emplace_back(name, line);
  } else if (CMClueText* line = FindClueLine(name)) {
    // The line keeps the list's width, so its new count stays centred.
    line->SetText(ClueNameWithCount(name), false);
  }
  ShowClueList();
}

void CSearchScreen::RemoveClueLine(CSearchScreenItem* item) {
  const WString name = item->GetShownName();
  auto entry = clueEntries_.find(name);
  if (entry == clueEntries_.end()) return;
  auto& list = entry->second;
  auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
  // Other items of the same name are still to be found: the line stays, shows the smaller count
  // and blinks.
  if (!list.empty()) {
    if (CMClueText* line = FindClueLine(name)) {
      line->SetText(ClueNameWithCount(name), false);
      line->Blink(2, 250);
    }
    return;
  }
  auto at = std::find_if(clueLines_.begin(), clueLines_.end(),
                         [&](const auto& l) { return l.first == name; });
  if (at == clueLines_.end()) return;
  CMClueText* leaving = at->second;
  leaving->StartRemoval(1);
  // The line is no longer in the list but stays in its cast until its animation ends, so it is
  // remembered here for HideLeavingLines and ClearClueList.
  leavingLines_.push_back(leaving);
  at = clueLines_.erase(at);
  int k = 1;
  for (; at != clueLines_.end(); ++at, ++k) {
    // The lines below close the gap one after another: with the defaults the first starts after
    // 1050, the second after 1100.
    at->second->MoveUp(config_->moveUpInitialDelay + k * config_->moveUpDeltaDelay);
  }
  // With one line fewer, the first line that was past the visible count may now be shown.
  ShowClueList();
}

void CSearchScreen::ShowClueList() {
  const bool active = IsActive();
  int i = 1;
  for (auto& line : clueLines_) {
    line.second->Show(active && i <= config_->clueLines);
    ++i;
  }
  // A line still on its way out when the screen is left goes with it (it
  // would stay, half faded, over the next screen).
  if (!active) HideLeavingLines();
}

void CSearchScreen::HideLeavingLines() {
  for (CMClueText* line : leavingLines_) line->Hide();
}

void CSearchScreen::ClueLineReleased(CMClueText* line) {
  leavingLines_.erase(std::remove(leavingLines_.begin(), leavingLines_.end(), line),
                      leavingLines_.end());
}

void CSearchScreen::ClearClueList() {
  // Collects both kinds of line in a list of its own, so a ClueLineReleased call during the
  // removal could change leavingLines_ without upsetting the loop.
  std::vector<CMClueText*> lines = leavingLines_;
  for (auto& line : clueLines_) lines.push_back(line.second);
  for (CMClueText* line : lines) RemoveSceneMember(line);
  clueEntries_.clear();
  clueLines_.clear();
  leavingLines_.clear();
}

void CSearchScreen::OnMouseUp(int x, int y, int button) {
  if (!GetScript() || !GetScript()->ClueDebugging()) return;
  for (auto& line : clueLines_) {
    CMClueText* text = line.second;
    // The first visible line under the pointer takes the click, and no further line is looked at.
    if (!text->IsVisible() || !text->GetTotalScreenRect().Contains(x, y)) continue;
    text->Blink(5);
    // Goes through a copy because a click can lead to an item leaving the scene, which would
    // change items_ under the loop.
    const std::vector<CSearchScreenItem*> items = items_;
    for (CSearchScreenItem* item : items) {
      if (item->GetShownName() != line.first) continue;
      // Button 3 passes the click to the first item of that name and stops; any other button makes
      // all items of that name blink.
      if (button == 3) {
        item->Clicked(nullptr, button);
        return;
      }
      item->Blink(5);
    }
    return;
  }
}

// --- scenery loads ----------------------------------------------------------------

void CSearchScreen::StartPropLoading() {
  // Further calls in the same activation do nothing until UnloadProps resets the flag.
  if (propsStarted_) return;
  propsStarted_ = true;
  for (CSearchScreenProp* prop : props_) prop->StartLoading();
  // Nothing to wait for: play starts at once (after the entry's own work,
  // which this activation must not replace: SearchStateWaitScenery then
  // starts it).
  StartPlayWhenLoaded(1);
}

void CSearchScreen::StartPlayWhenLoaded(int delayMs) {
  // An empty list alone proves nothing, as it is also empty before the loads start and after they
  // are cancelled; the flag tells these cases apart.
  if (propsStarted_ && pendingLoads_.empty())
    staterequest::FromSettled(*this, SearchStateWaitScenery, SearchStatePlayStarts, delayMs);
}

void CSearchScreen::UnloadProps() {
  const bool loaded = propsStarted_;
  // Reset before the loop, so that nothing reported while the props unload can start play. The old
  // value is kept to tell whether there was anything to give back.
  propsStarted_ = false;
  for (CSearchScreenProp* prop : props_) {
    prop->CancelLoading();
    prop->Unload();
  }
  // The smaller pictures were made on the loading workers and freed here:
  // their heaps keep the memory unless it is given back.
  if (loaded) platform::ReturnFreeHeapMemory();
}

// Entries are not checked for duplicates: a prop added twice has to report twice before the list
// is empty.
void CSearchScreen::AddPendingLoad(CSearchScreenProp* prop) { pendingLoads_.push_back(prop); }

void CSearchScreen::PropLoaded(CSearchScreenProp* prop) {
  auto it = std::find(pendingLoads_.begin(), pendingLoads_.end(), prop);
  // A report for a load already forgotten ends here and cannot ask for play a second time.
  if (it == pendingLoads_.end()) return;
  // Has to come before StartPlayWhenLoaded, which looks for an empty list.
  pendingLoads_.erase(it);
  // Play starts once the screen waits for its scenery: a search lost while
  // it loaded stays lost, and an entry asked for meanwhile runs first.
  StartPlayWhenLoaded(100);
}

// Unlike PropLoaded it does not ask for play, so cancelling the last load leaves the screen in its
// state.
void CSearchScreen::ForgetPendingLoad(CSearchScreenProp* prop) {
  auto it = std::find(pendingLoads_.begin(), pendingLoads_.end(), prop);
  if (it != pendingLoads_.end()) pendingLoads_.erase(it);
}

// --- the screen -------------------------------------------------------------------

int CSearchScreen::CountRemainingClues() {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [](CSearchScreenItem* i) { return i->IsClue(); }));
}
