// Test doubles of the services the cast engine calls: its manager, a dialog and the application script.
#ifndef TESTS_FRAMEWORK_CAST_CASTDOUBLES_H
#define TESTS_FRAMEWORK_CAST_CASTDOUBLES_H

#include <vector>

#include "framework/cast/AppScriptServices.h"
#include "framework/cast/CastManager.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/DialogServices.h"
#include "framework/cast/Script.h"

// A manager with settable answers that counts what it was asked to do.
class FakeCastManager : public CastManager {
 public:
  uint32_t GetCurTime() override { return curTime; }
  int GetManagerWidth() override { return width; }
  int GetManagerHeight() override { return height; }
  bool OffscreenDirtyRectsEnabled() const override { return offscreen; }
  CastMember* GetHostMember() override { return host; }
  SDL_PixelFormat* GetPaintPixelFormat() override { return nullptr; }
  void RepaintAll() override { ++repaintAll; }
  void EndTransitionAnimationCycle() override { ++transitionCycles; }
  bool IsEmbeddedInHost() override { return embedded; }
  int GetMasterAlpha() override { return masterAlpha; }
  bool LastFadeWasFull() override { return lastFadeFull; }
  FrameworkServices* GetFramework() override { return framework; }

  uint32_t curTime = 0;
  int width = 800;
  int height = 600;
  bool offscreen = false;
  CastMember* host = nullptr;
  bool embedded = false;
  int repaintAll = 0;
  int transitionCycles = 0;
  int masterAlpha = 255;
  bool lastFadeFull = false;
  FrameworkServices* framework = nullptr;
};

// A dialog kind: a member that also offers the dialog services.
class FakeDialog : public CastMember, public DialogServices {
 public:
  FakeDialog(Cast* cast, bool modeless) : CastMember(cast, 0, 0, 1), modeless_(modeless) {}
  int GetClassMemberType() override { return kMemberDialog; }
  bool IsADialog() override { return true; }
  bool AttachDialog(bool) override { return GetCast() != nullptr; }
  void DetachDialog() override {}
  void Detach() override { ++detached; }
  bool IsModeless() override { return modeless_; }
  void MouseDownOutsideOfDialog() override { ++outsidePresses; }
  void SetMembersDirty() override {}
  int detached = 0;
  int outsidePresses = 0;

 private:
  bool modeless_;
};

// An application script that records which members it was told about.
class FakeAppScript : public Script, public AppScriptServices {
 public:
  FakeAppScript() : Script(nullptr) {}
  void WaitOnThreads() override { ++waits; }
  void SetPlayAsNames() override {}
  Tracker* GetTracker() override { return nullptr; }
  void OptionsRulesCheck(CastMember* member) override { checked.push_back(member); }
  int GetGameVariant() override { return -1; }
  std::vector<CastMember*> checked;
  int waits = 0;
};

#endif  // TESTS_FRAMEWORK_CAST_CASTDOUBLES_H
