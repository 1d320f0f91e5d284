// The hidden-object search screen: its building from the location's data files, the drawing order of its scene, the clue list, the scenery loads and the teardown of its scene.
#ifndef GAME_SEARCH_CSEARCHSCREEN_H
#define GAME_SEARCH_CSEARCHSCREEN_H

#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"
#include "game/search/CPenalizer.h"
#include "game/search/SearchScreenServices.h"

class CastMemberImage;
class CastMemberText;
class CCommonDonationBox;
class CCommonGameTimer;
class CGameHintsAgent;
class ConfigFile;
class Font;
class CMClueText;
class CPenalizer;
class EndMatchDialog;
class SearchScriptServices;
class CSearchConfigFile;
class CSearchScreenItem;
class CSearchScreenAnimation;
class CSearchScreenProp;

// One search of one location. The game script makes the screen, calls
// SetLocation, LoadImageGroup and LoadSearch before it is first shown, and
// activates it on every entry: activation starts one loading worker per
// scenery picture and the screen goes to SearchStatePlayStarts 100 ms after
// the last picture has arrived (at once when there is nothing to load);
// deactivation releases the scenery pictures again. Its states are
// SearchScreenState (SearchScreenServices.h).
//
// The location's four data files ("layout.cfg", "names.cfg", "items.cfg",
// "searches.cfg") lie in "cfg/animations/" + the search folder + "/" +
// location + "/"; pictures in "images/" + the search folder + "/" +
// location + "/", where a name ending in ".png" is read as its JPEG 2000
// picture, "j2k://….jp2".
//
// Ownership: the screen's own cast owns every scene object; the vectors and
// registries here only point at them. The clue lines are members of the
// script's cast, which owns them. The screen owns its search configuration.
// Main thread only.
class CSearchScreen : public CMDorsaScreen,
                      public SearchScreenServices,
                      public SearchScreenEntry,
                      public GameScreenEntry {
 public:
  // A section of "searches.cfg" that names itself or an ancestor is cut
  // off at this depth (logged).
  static constexpr int kMaxSectionDepth = 16;
  static constexpr int kFirstPriority = 10000;
  static constexpr int kPriorityStep = -10;
  // The layout's elements a scene is built from at most: their drawing
  // order counts down from kFirstPriority to 0 (a larger "elements" is
  // read as this, with an error line).
  static constexpr int kMaxElements = kFirstPriority / -kPriorityStep + 1;
  // What a search lost on its clock takes off the donations (never below 0).
  static constexpr int kLossCost = 50;

  explicit CSearchScreen(GameScreenServices* owner);
  ~CSearchScreen() override;

  // --- building -------------------------------------------------------------------
  // The forced location and number of the script's "force_search_screen"
  // replace the given ones when set.
  void SetLocation(const WString& location, int number, bool replay) override;
  void LoadImageGroup() override;
  void LoadSearch(const WString& location, int number, bool replay) override;
  // Script folder: "cfg/animations/<folder>/<location>/<name>"; otherwise
  // "images/<folder>/<location>/<name>", and when the file name itself ends
  // in ".png" (any case; before a "?" of parameters) that ending becomes
  // ".jp2" behind "j2k://" (a folder's ".png" stays). A path whose ".."
  // parts climb out of the game folder is logged and given as "" (nothing
  // is read).
  virtual WString BuildDataPath(const WString& name, bool scriptFolder);
  // The image name of a picture file of a location: a file name ending in
  // ".png" (any case; before a "?" of parameters) names its JPEG 2000
  // picture, "j2k://" and the path with the ending ".jp2"; any other path
  // is the name as it is.
  static WString SceneryPictureName(const WString& path);
  virtual int NextPriority();
  void RegisterPriority(const WString& id, int priority) override;
  // 0 when the id is not registered.
  virtual int GetRegisteredPriority(const WString& id);
  void AddAboveRelation(CSearchCastMemberBase* member, const WString& id) override;
  void AddBelowRelation(CSearchCastMemberBase* member, const WString& id) override;
  // Four passes over the pending relations (above, then below, in order);
  // then both lists are emptied.
  void ApplyZOrder() override;
  // The shown name of the item from the names file; the item joins the
  // items, the clue list (a clue) and its pet the pets of the search.
  virtual void RegisterItemNames(CSearchScreenItem* item, ConfigFile* names);
  // Every scene object leaves the cast (deleted at the end of the frame),
  // the location's image group is purged and every registry emptied.
  virtual void ClearScene();

  // The selection of the search's items (element list: (id, layout index),
  // -1 for items built from "items.cfg" alone).
  using ElementList = std::list<std::pair<WString, int>>;
  virtual void SelectSearchItems(ElementList& elements, ConfigFile* searches, bool replay);
  virtual void AddRequiredItems(ElementList& elements, ConfigFile* searches, const WString& spec,
                                int depth);
  virtual void RemoveExcludedItems(ElementList& elements, ConfigFile* searches,
                                   const WString& spec, int depth);
  // The keys of the section a spec names ("section" or "section:K", K keys
  // kept at random, K below 0 counting as 0), trimmed, empty ones dropped.
  static std::vector<WString> PickSectionKeys(const WString& spec, ConfigFile* searches);
  // True when the key, cut at its first ":", names a section of the file.
  static bool NamesSection(const WString& key, ConfigFile* searches);

  // The element makers the factories use.
  virtual void CreateElement(int index, ConfigFile* names, ConfigFile* layout, ConfigFile* items);
  virtual void CreateItemElement(const WString& element, ConfigFile* names, ConfigFile* layout,
                                 ConfigFile* items);
  virtual void CreateProp(const WString& element, ConfigFile* names, ConfigFile* layout);
  void AddItem(CSearchScreenItem* item) { items_.push_back(item); }
  void AddAnimation(CSearchScreenAnimation* animation) { animations_.push_back(animation); }
  bool IsRequired(const WString& name) const;

  // --- the clue list ----------------------------------------------------------------
  virtual void AddClueLine(CSearchScreenItem* item);
  virtual void RemoveClueLine(CSearchScreenItem* item);
  // "%s (x%d)" while the name's entry counts other than 1; else the name.
  virtual WString ClueNameWithCount(const WString& name);
  virtual CMClueText* FindClueLine(const WString& name);
  // Active: the first "ClueLines" lines shown, the rest hidden; inactive:
  // every line hidden.
  virtual void ShowClueList();
  virtual void ClearClueList();
  // A leaving line that finished its animation and left its cast.
  virtual void ClueLineReleased(CMClueText* line);
  // Hides the lines still on their way out of the list (the search is won
  // or the screen left); they stay until their animation ends.
  void HideLeavingLines();
  // The clue debugging clicks ("clue_debugging" of the game settings).
  void OnMouseUp(int x, int y, int button) override;

  // --- scenery loads ----------------------------------------------------------------
  // Once per activation: StartLoading on every prop; with nothing to wait
  // for, play starts at once when the screen waits in SearchStateWaitScenery
  // (else that state starts it when its work runs).
  virtual void StartPropLoading();
  // Cancels the loads no worker has begun (a screen left early decodes
  // nothing more than the pictures under way), then Unload on every prop.
  virtual void UnloadProps();
  virtual void AddPendingLoad(CSearchScreenProp* prop);
  // Removes the prop's first pending entry; the last one brings
  // SearchStatePlayStarts after 100 ms when the screen waits in
  // SearchStateWaitScenery. A prop not pending changes nothing.
  virtual void PropLoaded(CSearchScreenProp* prop);
  // Play starts (SearchStatePlayStarts after delayMs) once this
  // activation's loads have all reported and the screen waits for them in
  // SearchStateWaitScenery, its entry's work done; otherwise nothing.
  void StartPlayWhenLoaded(int delayMs);
  // Removes the prop's first pending entry, and nothing else (its load was
  // cancelled).
  virtual void ForgetPendingLoad(CSearchScreenProp* prop);

  // --- the screen -------------------------------------------------------------------
  void OnActivate(bool active) override;
  void DestroyObjects() override;
  int CountRemainingClues() override;
  std::vector<WString> GetPets() override { return pets_; }
  std::vector<WString> GetFoundPets() override { return foundPets_; }

  // --- what scene objects ask of the screen ---------------------------------------
  Cast* GetScreenCast() override { return CMDorsaScreen::GetScreenCast(); }
  Cast* GetScreenHostCast() override { return GetCast(); }
  // SearchStatePlay only once play has begun (play requested after a pause
  // reads SearchStateNone).
  int GetScreenState() override {
    return GetState() != SearchStatePlay || InPlay() ? GetState() : SearchStateNone;
  }
  // A collection's pause (SearchStateCollected): only a search in play takes
  // it; a search won or lost takes no further result.
  void ChangeScreenState(int state) override;
  int GetRemovedCount() override { return removedCount_; }
  void ResetPenalizer() override;
  // Keeps a click on one of the scene's items made in the pause after a
  // collection or a hint (each item once, in the order clicked); each time
  // play resumes, the first kept item that still takes clicks gets its click.
  bool KeepClickForPlay(CSearchCastMemberBase* item) override;
  const std::vector<CSearchScreenItem*>& GetKeptClicks() const { return keptClicks_; }
  CueListener* GetScreenCueListener() override { return this; }

  // --- play ------------------------------------------------------------------------
  // The work of each SearchScreenState.
  void DoState(int state) override;
  // The heads-up objects (once until DestroyObjects).
  void CreateObjects() override;
  bool PreventInput() override { return false; }
  // A click beside every item: the wrong-click rules.
  bool Clicked(Receiver* receiver, int button) override;
  using CMDorsaScreen::Cue;
  void Cue(CastMember* member, int type, int data) override;
  // The hint (kHudHintButton) and map (kHudMapButton) buttons, in play only.
  void ButtonClicked(int id, int value) override;
  // In SearchStatePlay with its step run: clicks and buttons count.
  bool InPlay() { return GetState() == SearchStatePlay && playing_; }
  virtual bool AllCluesFound();
  // A found item whose collection ended leaves the scene; the last clue wins.
  virtual void RemoveItem(CSearchScreenItem* item);
  // --- hints ------------------------------------------------------------------------
  // A burst of sparkles from the centre of a clue item; false when there is
  // none to point at.
  virtual bool ShowHint();
  virtual void RemoveHintSparkles();
  // Where sparkle i of a burst of k with radius r flies from (x, y): the
  // first k / 2 on one side, the rest on the other.
  static FrPoint HintSparkleTarget(int i, int k, int r, int x, int y);
  virtual void UpdateHintCounter();
  // The result dialog of a win or a loss (kResultSearchWon, kResultSearchLost).
  virtual void ShowResultDialog(int kind);
  // The loss dialog's OK (true) or Cancel, the win dialog's OK.
  virtual void ResultDialogClosed(int kind, bool ok);

  // The configuration of play: the one CreateObjects read, else the
  // building one.
  CSearchConfigFile* GetPlayConfig() const;
  bool IsCreated() const { return created_; }
  CCommonGameTimer* GetClockView() const { return clockView_; }
  CCommonDonationBox* GetDonationBox() const { return donationBox_; }
  CGameHintsAgent* GetHintsAgent() const { return hintsAgent_.get(); }
  CPenalizer* GetPenalizer() const { return penalizer_; }
  CastMemberText* GetHintCounterText() const { return hintText_; }
  CastMemberText* GetHeaderText() const { return headerText_; }
  CastMemberText* GetRemainingLabel() const { return remainingLabel_; }
  CastMemberText* GetRemainingNumber() const { return remainingNumber_; }
  const std::vector<CastMemberImage*>& GetSparkles() const { return sparkles_; }
  int GetWrongClickCountdown() const { return wrongClickCountdown_; }
  int GetFoundClueCount() const { return foundClueCount_; }
  EndMatchDialog* GetResultDialog() const { return resultDialog_; }
  ConfigFile* GetWinDialogConfig() const { return winConfig_.get(); }
  ConfigFile* GetLossDialogConfig() const { return lossConfig_.get(); }

  // --- reading ---------------------------------------------------------------------
  CSearchConfigFile* GetSearchConfig() const { return config_.get(); }
  const WString& GetLocation() const { return location_; }
  int GetSearchNumber() const { return searchNumber_; }
  bool IsReplay() const { return replay_; }
  const std::vector<CSearchScreenItem*>& GetItems() const { return items_; }
  const std::vector<CSearchScreenProp*>& GetProps() const { return props_; }
  const std::vector<CSearchScreenAnimation*>& GetAnimations() const { return animations_; }
  const std::list<WString>& GetRequiredNames() const { return requiredNames_; }
  const std::map<WString, int>& GetPriorityRegistry() const { return priorities_; }
  const std::list<CSearchScreenProp*>& GetPendingLoads() const { return pendingLoads_; }
  const std::vector<std::pair<WString, CMClueText*>>& GetClueLines() const { return clueLines_; }
  // The items of a shown name (empty when it has no entry).
  std::vector<CSearchScreenItem*> GetClueEntry(const WString& name) const;

 protected:
  // The developer setting "quib_hack" of "game.cfg" (GameSettings::QuibHack;
  // kQuibDiagnostics: nothing is excluded).
  virtual int QuibHack();
  // The cast of the clue lines: the script's cast.
  virtual Cast* ClueCast();

  // The script's search services; null when the owner has none.
  SearchScriptServices* ScriptServices();
  void EnableHintButton();
  void Lose();
  void Win();
  void StartPlay();
  // The first kept click whose item still takes clicks counts now.
  void TakeKeptClick();
  CastMemberText* NewHudText(const WString& text, Font* font, const Color& colour, FrPoint pos);

  int removedCount_ = 0;
  int foundClueCount_ = 0;
  std::vector<WString> foundPets_;

  bool created_ = false;
  bool won_ = false;  // Win has run: play entered again does not win again
  bool playing_ = false;
  // What the last loss took off the donations (kLossCost, or what was left).
  int lostDonations_ = 0;
  // In the pause after a collection or a hint (its state's work has run).
  bool pausing_ = false;
  // Items clicked in that pause, still to get their clicks (borrowed; an
  // item leaves the list as it leaves the scene).
  std::vector<CSearchScreenItem*> keptClicks_;
  std::unique_ptr<CSearchConfigFile> playConfig_;
  std::unique_ptr<ConfigFile> winConfig_;
  std::unique_ptr<ConfigFile> lossConfig_;
  // The result dialog on show; released when replaced or torn down.
  EndMatchDialog* resultDialog_ = nullptr;
  CastMemberText* hintText_ = nullptr;
  CastMemberText* headerText_ = nullptr;
  CastMemberText* remainingLabel_ = nullptr;
  CastMemberText* remainingNumber_ = nullptr;
  CCommonGameTimer* clockView_ = nullptr;
  CCommonDonationBox* donationBox_ = nullptr;
  std::unique_ptr<CGameHintsAgent> hintsAgent_;
  CPenalizer* penalizer_ = nullptr;
  // Wrong clicks still to the next one that costs time (CPenalizerCfgFile).
  int wrongClickCountdown_ = CPenalizerCfgFile::kEveryNthWrongClick;
  std::vector<CastMemberImage*> sparkles_;
  // Ends a hint that has no sparkle to show.
  CastMember* hintTimer_ = nullptr;

 private:
  using Relation = std::pair<CSearchCastMemberBase*, WString>;
  void ApplyRelation(const Relation& relation, int offset);
  void RemoveSceneMember(CastMember* member);

  std::unique_ptr<CSearchConfigFile> config_;
  WString location_;
  int searchNumber_ = 0;
  bool replay_ = false;
  int nextPriority_ = kFirstPriority;
  int priorityStep_ = kPriorityStep;
  std::vector<CSearchScreenItem*> items_;
  std::vector<CSearchScreenProp*> props_;
  std::vector<CSearchScreenAnimation*> animations_;
  std::list<WString> requiredNames_;
  std::map<WString, int> priorities_;
  std::vector<Relation> aboveRelations_;
  std::vector<Relation> belowRelations_;
  std::vector<WString> pets_;

  std::map<WString, std::vector<CSearchScreenItem*>> clueEntries_;
  std::vector<std::pair<WString, CMClueText*>> clueLines_;
  // Lines that left the list and still run their leaving animation.
  std::vector<CMClueText*> leavingLines_;

  std::list<CSearchScreenProp*> pendingLoads_;
  bool propsStarted_ = false;
};

#endif  // GAME_SEARCH_CSEARCHSCREEN_H
