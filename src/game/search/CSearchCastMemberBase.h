// The base of the objects of a search scene: an image member of the screen's cast with an id, its own animation script, text events bound to states and a place in the drawing order.
#ifndef GAME_SEARCH_CSEARCHCASTMEMBERBASE_H
#define GAME_SEARCH_CSEARCHCASTMEMBERBASE_H

#include <map>
#include <memory>

#include "framework/cast/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "game/search/BehaviorEventAction.h"

class Image;
class SearchScreenServices;

// Made in the screen's own cast (SearchScreenServices::GetScreenCast) from
// its section of the location's "items.cfg":
//   "UseHitRectangle" (number, 0): not 0 makes the whole rectangle take clicks;
//   "id" (the section name): the object's id in events and relations;
//   "above", "below": an id to be drawn just above or below;
//   "events": a section of the same file whose every key is a text event and
//     whose value is a BehaviorEventAction run when the object hears it.
//
// Ownership: the cast owns the object; the object owns its animation script
// (read by LoadAnimationConfig) and, in the Image* form, its picture. The
// screen and the configuration are borrowed (the configuration only during
// construction). Main thread only.
class CSearchCastMemberBase : public CastMemberImage {
 public:
  // The member owns the picture.
  CSearchCastMemberBase(SearchScreenServices* screen, Image* image, int x, int y, int priority,
                        const WString& section, ConfigFile* cfg);
  // The picture of the image cache under key.
  CSearchCastMemberBase(SearchScreenServices* screen, const WString& key, int x, int y,
                        int priority, const WString& section, ConfigFile* cfg);
  ~CSearchCastMemberBase() override;

  // Texts the object sends itself are commands ("looped", "priority",
  // "mirror_horizontal", "mirror_vertical", "show"); every other text, from
  // anyone, runs the action bound to it in the events map, if any.
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override;
  // A new picture keeps the object's own name (screens know it by it).
  void SetImage(Image* image) override;
  void TakeImage(std::unique_ptr<Image> image) override;

  // AllowInput and AllowClicks together.
  virtual void EnableInput(bool on);
  // The state the object's script defines under name in "Defines";
  // searchevents::kUndefinedState when it defines none.
  virtual int StateByName(const WString& name);
  // Runs the action bound to text, when there is one, on this object.
  virtual void RunEventAction(CastMember* sender, const WString& text);
  virtual void RunOwnEvent(const WString& text);
  // When "animation" of the section is not empty, that file becomes the
  // object's animation script (read before the animation starts).
  virtual void LoadAnimationConfig(const WString& section, ConfigFile* cfg);
  // The "above" and "below" requests of the section, then the id's priority
  // registered with the screen.
  virtual void LoadZOrder(const WString& section, ConfigFile* cfg);

  const WString& GetSceneId() const { return id_; }
  SearchScreenServices* GetScreen() const { return screen_; }
  // The object's own animation script; null without one.
  ConfigFile* GetAnimationScript() const { return animationScript_.get(); }
  const std::map<WString, BehaviorEventAction>& GetEvents() const { return events_; }
  int GetLoopedCount() const { return loopedCount_; }
  int GetClickCount() const { return clickCount_; }

 protected:
  // The keys every object reads at construction.
  void ReadCommonKeys(const WString& section, ConfigFile* cfg);
  // The commands an object sends itself; true when the text was one.
  bool RunSelfCommand(const WString& text);
  int CountClick() { return ++clickCount_; }

 private:
  SearchScreenServices* screen_;
  std::map<WString, BehaviorEventAction> events_;
  WString id_;
  std::unique_ptr<ConfigFile> animationScript_;
  int loopedCount_ = 0;
  int clickCount_ = 0;
};

#endif  // GAME_SEARCH_CSEARCHCASTMEMBERBASE_H
