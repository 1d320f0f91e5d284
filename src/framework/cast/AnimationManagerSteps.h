// The named steps of the frame engine's long operations, for its two source files only.
#ifndef FRAMEWORK_CAST_ANIMATIONMANAGERSTEPS_H
#define FRAMEWORK_CAST_ANIMATIONMANAGERSTEPS_H

#include <SDL.h>

#include <cstdint>

#include "framework/cast/AnimationManager.h"

// Each step works on the manager it is given (main thread only, as the manager).
struct AnimationManager::Steps {
  // --- frames and fades (AnimationManager.cpp) ---------------------------------------
  // The constructors' common start, over the surface shown.
  static void Begin(AnimationManager& self);
  // The "windowsdelay" (1), "framerate" (ConfigFileGame::kDefaultFrameRate)
  // and "paintall" (off) settings; the value in brackets without a game
  // configuration.
  static int WindowsDelay(const AnimationManager& self);
  static int FrameRate(const AnimationManager& self);
  static bool PaintAllSetting(const AnimationManager& self);
  // The sleep after a frame of the main manager (least: "windowsdelay" in a
  // window, 0 in full screen); showed: the frame showed anything.
  static void EndShownFrame(AnimationManager& self, int leastSleepMs, bool showed);
  // Marks the cast's listed areas as taken by the paint (ChangedBetweenBeats).
  static void NoteOffersPainted(AnimationManager& self, const Cast* cast);
  // Render's end: a sub-scene's painted areas reported to the scene it lies
  // in, and the whole repaint that the settings or a mode switch ask of the
  // next frame.
  static void ReportToHostScene(AnimationManager& self, const AreaTally& painted, bool movie);
  static void AskNextFrameRepaint(AnimationManager& self);
  // A master fade to target; refused (false) without force while a
  // transition is scheduled or running.
  static bool StartFade(AnimationManager& self, int target, uint32_t ms, CueListener* listener,
                        bool force, int cueType);
  // Makes the fade layer when there is none, for the current cast.
  static void EnsureFadeCanvas(AnimationManager& self);

  // --- input and screen mode (AnimationManagerInput.cpp) -----------------------------
  // The steps of SetScreenModeNow: whether the new mode is double-buffered
  // (never embedded in a host, nor in full screen below the video memory
  // threshold), and the screen surface of the new mode in place of the old
  // one (with the mode that worked before when the new one fails).
  static bool ChooseDoubleBuffering(AnimationManager& self);
  static SDL_Surface* NewScreenSurface(AnimationManager& self, unsigned flags, bool wasFullScreen);
  // The master alpha of the main manager above this one (this one's when main).
  static int MainMasterAlpha(AnimationManager& self);
};

#endif  // FRAMEWORK_CAST_ANIMATIONMANAGERSTEPS_H
