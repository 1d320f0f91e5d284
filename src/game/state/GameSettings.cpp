// Reading the game's own keys of "game.cfg" through the settings object's bounded readers.
#include "game/state/GameSettings.h"

#include "framework/app/Framework.h"
#include "framework/core/ConfigFileGame.h"
#include "game/state/DeveloperSettings.h"

namespace {

// The section of every key but "searchscreen".
constexpr char16_t kSection[] = u"game";
// The audio buffer when the key is missing: the game's own default.
constexpr int kMissingAudioBuffer = 4096;

}  // namespace

// Makes a small reader over the framework's settings object, which it does not own. Before a
// framework exists the pointer is null, and the readers below test for that first.
GameSettings GameSettings::Current() {
  Framework* app = Framework::GetApp();
  return GameSettings(app != nullptr ? app->GetGameConfig() : nullptr);
}

bool GameSettings::ClueDebugging() const {
  return file_ != nullptr && file_->SwitchValue(u"clue_debugging", 0);
}

bool GameSettings::MapDebugging() const {
  return file_ != nullptr && file_->SwitchValue(u"map_debugging", 0);
}

bool GameSettings::ShowNameAndSet() const {
  return file_ != nullptr && file_->SwitchValue(u"show_name_and_set", 0);
}

bool GameSettings::CutsceneDebugging() const {
  return file_ != nullptr && file_->SwitchValue(u"cutscene_debugging", 0);
}

int GameSettings::StartAtCutscene() const {
  if (file_ == nullptr) return kDefaultFirstMovie;
  // Clamped to 0..52, so 60 reads as 52, while a missing key reads as 2.
  return file_->ClampedValue(u"start_at_cutscene", kDefaultFirstMovie, kFirstMovie, kLastMovie);
}

int GameSettings::QuibHack() const {
  return file_ != nullptr ? file_->IntValue(u"quib_hack", developer::kQuibNone)
                          : developer::kQuibNone;
}

int GameSettings::GamesPlayed() const {
  return file_ != nullptr ? file_->ClampedValue(u"gamesplayed", 0, 0, kMaxGamesPlayed) : 0;
}

// Const although it writes: only the settings object behind the pointer changes.
int GameSettings::CountGamePlayed() const {
  if (file_ == nullptr) return 0;
  const int played = GamesPlayed();
  // GamesPlayed is already held to 0..999999999, so adding one cannot overflow an int, and at the
  // top the count stays where it is.
  const int count = played < kMaxGamesPlayed ? played + 1 : played;
  file_->Write(kSection, u"gamesplayed", count);
  // Flushed straight after the write, so the new count does not wait for a later save.
  file_->Flush();
  return count;
}

int GameSettings::AudioBufferSize() const {
  if (file_ == nullptr) return kMissingAudioBuffer;
  // The settings object bounded the size and, when it was no number,
  // reported it and read it as its default.
  const MultiType size = file_->Value(kSection, u"audiobuffersize", -1);
  // The default of -1 marks a missing key, so a key written as -1 is treated the same. A text that
  // is no number skips this return and takes the bounded field below.
  if (ConfigFileGame::IsNumber(size.GetText()) && size.ToInt() == -1) return kMissingAudioBuffer;
  return file_->audiobuffersize;
}

WString GameSettings::DemoPlayer() const {
  return file_ != nullptr ? file_->Value(kSection, u"demo_player", u"").GetText() : WString();
}

WString GameSettings::ForcedCutscene() const {
  return file_ != nullptr ? file_->Value(kSection, u"force_cutscene", u"").GetText() : WString();
}

GameSettings::ForcedSearch GameSettings::ForcedSearchScreen() const {
  ForcedSearch forced;
  if (file_ == nullptr) return forced;
  const WString text = file_->Value(kSection, u"force_search_screen", u"").GetText();
  if (text.empty()) return forced;
  const size_t colon = text.find(u':');
  // Without a colon the position is npos and the whole text becomes the location. "Park:3" gives
  // "Park" and 3.
  forced.location = text.substr(0, colon);
  // A number is taken only when there is exactly one colon; "Park:3:4" still gives the location
  // "Park" but keeps the number 1.
  if (colon != WString::npos && text.find(u':', colon + 1) == WString::npos)
    forced.number = MultiType(text.substr(colon + 1)).ToInt();
  return forced;
}

WString GameSettings::SearchScreenFolder() const {
  return file_ != nullptr ? file_->Value(u"Defines", u"searchscreen", u"").GetText() : WString();
}
