// The high-score list: ten entries of "scores.cfg", the look of "cfg/dhighscores.cfg", and the dialog that shows and clears them.
#ifndef GAME_FLOW_THEHIGHSCORES_H
#define GAME_FLOW_THEHIGHSCORES_H

#include <SDL.h>

#include <memory>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/media/ConfigResources.h"

class DialogAttributes;
class DialogItem;
class Font;
class Image;

// "scores.cfg" (read only from its enciphered twin; a missing file is not
// reported), section "games": "sc1".."sc10" scores and "pl1".."pl10"
// player names, plus the look of the high-score dialog read once from
// "cfg/dhighscores.cfg", section "highscores". The game adds no entry: the
// file is written only when the list is cleared; a damaged per-user file
// (ConfigFile::IsDamaged, or empty) is kept aside before that
// (ConfigFile::KeepDamagedCopy; when that fails, it is never written over),
// and its scores that read back are shown. Owns the entries, the
// two fonts, the three pictures and the dialog attributes made of them,
// which every high-score dialog borrows (so it must outlive them). Main
// thread.
class TheHighScoresConfigFile : public ConfigFile {
 public:
  static constexpr int kEntries = 10;
  // A stored score beyond this (either way), or not a number, reads as 0
  // with an error line.
  static constexpr int kMaxScore = 999999999;
  struct Entry {
    int score = 0;
    WString name;
  };

  // format: the pixel format of the dialogs' canvases (null: the default).
  explicit TheHighScoresConfigFile(SDL_PixelFormat* format = nullptr,
                                   const WString& fileName = u"scores.cfg",
                                   const WString& lookFile = u"cfg/dhighscores.cfg");
  ~TheHighScoresConfigFile() override;

  // The ten entries from "sc%d" and "pl%d".
  void ReadScores();
  // Every score 0 and every name empty, "sc_<name>" 0 under each old name
  // that the file can carry as a key (others are passed over), written
  // back and read again.
  void ClearScores();

  const std::vector<std::unique_ptr<Entry>>& GetEntries() const { return entries_; }
  DialogAttributes* GetAttributes() const { return attributes_.get(); }

  // The look.
  FrPoint titlePosition{0, 0};
  configresources::FontPtr titleFont;
  configresources::FontPtr scoreFont;
  std::unique_ptr<Image> backImage;
  std::unique_ptr<Image> clearImage;
  std::unique_ptr<Image> closeImage;
  FrPoint clearPosition{0, 0};
  FrPoint closePosition{0, 0};
  int rankOffset = 0;
  int nameOffset = 0;
  int scoreOffset = 250;
  Color scoreColor{0, 0, 0, 255};
  int rankWidth = 20;
  int nameWidth = 20;
  int scoreWidth = 20;
  int leftMargin = 20;
  int topMargin = 20;
  // "emptytext": the line shown in place of the rows while no entry has a
  // score ("" when missing: none).
  WString emptyText;

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unique_ptr<DialogAttributes> attributes_;
};

// The high-score dialog (id 9) on the back picture: the title "High
// Scores", a row (rank, name, score) for each scored entry, Clear (item
// 200, reports without closing) and Close (item 201, closes; also Enter
// and Esc). Rows: ten, or five when no more than five entries lead with a
// score; entries without a score of 1 or more get no row. Without a row
// the look's "emptytext" stands where the rows would (item 203) and Clear
// is inactive: there is nothing to clear. The highlighted row (counted in
// rows; 11 none) is drawn in green. Borrows its configuration; owns its
// items and row records. Main thread.
class TheHighScoresDialog : public CastMemberDialogImage {
 public:
  static constexpr int kTitleItem = 202;
  static constexpr int kClearItem = 200;
  static constexpr int kCloseItem = 201;
  static constexpr int kEmptyItem = 203;
  static constexpr int kNoRow = 11;
  struct Row {
    FrPoint position;
    DialogItem* rank = nullptr;
    DialogItem* name = nullptr;
    DialogItem* score = nullptr;
  };

  TheHighScoresDialog(TheHighScoresConfigFile* configuration, Cast* cast, int id,
                      DialogAttributes* attributes, DialogListener* listener, int highlighted);
  ~TheHighScoresDialog() override;

  // The back picture over the whole canvas.
  void UpdateBackground() override;
  // The rows go, the file's list is cleared and the dialog repaints; the
  // title and the buttons stay, and the empty list says so.
  virtual void ClearHighScores();
  // Deletes the row records (not their items).
  virtual void ClearRows();

  const std::vector<std::unique_ptr<Row>>& GetRows() const { return rows_; }
  int GetHighlightedRow() const { return highlighted_; }

 private:
  TheHighScoresConfigFile* configuration_;  // not owned
  int highlighted_;
  // With no row: the empty line shown and Clear inactive.
  void ShowWhetherEmpty();

  std::vector<std::unique_ptr<Row>> rows_;
  DialogItem* title_ = nullptr;
  DialogItem* clear_ = nullptr;
  DialogItem* empty_ = nullptr;
};

#endif  // GAME_FLOW_THEHIGHSCORES_H
