// One line of the clue list of a search: its text, its move up into a gap and its leaving animation.
#ifndef GAME_SEARCH_CMCLUETEXT_H
#define GAME_SEARCH_CMCLUETEXT_H

#include "framework/cast/CastMemberTextImage.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"

class Cast;
class ConfigFile;
class CSearchScreen;
class Font;

// The line's states: the start of the leaving part of the line animation
// file (its State200 and on; the file's end is the script's 999), and the
// line's own move up.
enum ClueTextState {
  ClueStateLeave = 200,
  ClueStateMoveUp = 1001,
};

inline constexpr statenames::Entry kClueTextStateNames[] = {
    {ClueStateLeave, "Leave"},
    {ClueStateMoveUp, "MoveUp"},
};

// A text member of the game script's cast, made by the screen's clue
// registry. MoveUp collects upward steps of one line spacing that run as one
// linear move (ClueStateMoveUp) after a delay; StartRemoval runs the line
// animation file from ClueStateLeave, and a line that reaches the file's end
// leaves its cast and is deleted, so no finished line stays behind.
//
// Ownership: the cast owns the line; the screen and the font are borrowed
// (the screen outlives its lines: its teardown removes them). The line
// animation file belongs to the class (ClueTextAnimations). Main thread only.
class CMClueText : public CastMemberTextImage {
 public:
  CMClueText(CSearchScreen* screen, Cast* cast, const WString& text, Font* font,
             const Color& colour, int x, int y, int priority, int width, int height);

  // Finishes a running move, then adds one line spacing upward to the
  // pending offset and requests ClueStateMoveUp after delayMs.
  virtual void MoveUp(int delayMs);
  // Finishes a running move, then the line animation file from
  // ClueStateLeave after delayMs.
  virtual void StartRemoval(int delayMs);
  void DoState(int n) override;
  // The end of the line animation (kCueAnimationDone from the line) releases
  // the line; every cue then advances the state as in the base.
  void Cue(CastMember* member, int type, int data) override;
  using CastMemberImage::Cue;

  int GetPendingOffset() const { return pendingOffset_; }
  bool IsLeaving() const { return leaving_; }

  // "cfg/animations/" + the "searchscreen" define of "game.cfg" (with its
  // fallbacks) + "/ClueTextAnimations.cfg": read on first use and kept; a
  // missing file is an empty script, whose lines stay where they are.
  // ForgetClueTextAnimations deletes it (only while no line runs it).
  static ConfigFile* ClueTextAnimations();
  static void ForgetClueTextAnimations();

 private:
  CSearchScreen* screen_;
  int pendingOffset_ = 0;
  bool leaving_ = false;
};

#endif  // GAME_SEARCH_CMCLUETEXT_H
