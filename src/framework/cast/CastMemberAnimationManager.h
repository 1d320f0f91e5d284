// The sub-scene member: an image member that hosts a secondary animation manager with its own cast.
#ifndef FRAMEWORK_CAST_CASTMEMBERANIMATIONMANAGER_H
#define FRAMEWORK_CAST_CASTMEMBERANIMATIONMANAGER_H

#include <SDL.h>

#include <memory>

#include "framework/cast/CastMemberImage.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class AnimationManager;
class AnimationManagerBinding;
class Event;
class FrameworkServices;
class Image;

// The secondary manager paints into a surface that is also this member's
// picture, so in the parent scene the member is drawn, scaled, rotated and
// faded like any image member while its own members animate and take input
// inside it. After each of its renders the scene's repainted areas are
// reported, scaled, to the parent manager (SceneRendered).
//
// Ownership: the member owns the secondary manager (through the binding the
// application object drives), which owns the scene surface; it owns a scene
// image it made (by name or blank size), never an image given to it nor the
// framework. Registered with the framework (when one is given) while
// started. Main thread only.
class CastMemberAnimationManager : public CastMemberImage {
 public:
  // The scene's background loaded from a picture file.
  CastMemberAnimationManager(FrameworkServices* framework, Cast* cast, const WString& imageName, int x,
                             int y, int priority, bool start);
  // Over a caller's image (it stays the caller's and must outlive the member).
  CastMemberAnimationManager(FrameworkServices* framework, Cast* cast, Image* image, int x, int y,
                             int priority, bool start);
  // A blank scene of size, transparent wherever it shows GetBackgroundColor.
  CastMemberAnimationManager(FrameworkServices* framework, Cast* cast, const Dimension& size, int x, int y,
                             int priority, bool start);
  ~CastMemberAnimationManager() override;

  int GetClassMemberType() override { return kMemberAnimationManager; }
  void OnPause() override;
  void OnResume() override;
  // True at once when the inner scene took the same event; otherwise the
  // member's own handling.
  bool MouseDown(int x, int y, int button) override;
  bool MouseUp(int x, int y, int button) override;
  bool MouseDrag(int x, int y) override;
  bool MouseMove(int x, int y, bool over) override;
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override;
  void Move(int x, int y, bool notify) override;
  void Animate(uint32_t now) override;
  bool ForceOnScreen(bool doIt) override;
  // Only the first picture after construction reaches the image member: the
  // picture always stays the scene surface (a view handed over later is
  // deleted at once).
  void SetImage(Image* image) override;
  void TakeImage(std::unique_ptr<Image> image) override;
  // The scene's surface exists only while the member is in a cast: leaving
  // it frees the surface, joining one makes it again (the scene's picture,
  // or a blank scene's colour, drawn on it) and the scene repaints whole in
  // its next frame.
  void SetCast(Cast* cast) override;
  bool HasSceneSurface() const;

  virtual void StartAnimationManager();
  virtual void StopAnimationManager();
  // (1, 2, 3, 255): the transparent colour of a blank scene.
  virtual Color GetBackgroundColor() { return Color(1, 2, 3, 255); }
  // A software surface (caller owns): format -1 gives 32 bits with red in
  // the lowest byte and alpha in the highest; otherwise the member's
  // software pixel format (32-bit RGB when none is known).
  virtual SDL_Surface* CreateSurface(int w, int h, SDL_PixelFormat* format);
  virtual AnimationManager* GetSecondaryAnim();
  // The cast of the outermost scene.
  virtual Cast* GetTopmostCast();
  // Reports the secondary manager's dirty rectangles, scaled, to the parent
  // manager (not while rotated), as new areas unless the scene's frame only
  // repeated its last one. Called by the secondary manager's Render.
  virtual void SceneRendered();
  // In a cast and visible.
  virtual bool Active();
  // Hooks for derived screens: adjust scene coordinates, refuse events.
  virtual void TransmogrifyCoordinates(int& /*x*/, int& /*y*/) {}
  virtual bool MouseEventFilter(Event* /*event*/) { return true; }
  virtual bool JoystickEventFilter(Event* /*event*/) { return true; }

  bool IsStarted() const { return _started; }
  Image* GetSceneImage() const { return _sceneImage; }

 protected:
  // Takes the start picture off the scene's cast (no background then) and
  // deletes it when the member made it; the scene keeps drawing on its
  // surface. For sub-scenes that show only their members.
  void ReleaseSceneImage();

 private:
  void InitScene();
  void ReleaseSceneSurface();
  void RestoreSceneSurface();
  // The scene's first look on a new surface: its picture, or a blank
  // scene's colour.
  void DrawSceneStart(SDL_Surface* surface);
  // The handled flag of the secondary manager's current cast.
  bool InnerHandled(int kind);

  FrameworkServices* _framework = nullptr;
  // The scene surface while the member has one: the secondary manager paints
  // it and the member's view shows it, both without owning it (declared
  // before the manager, so that it outlives it).
  SurfacePtr _sceneSurface;
  std::unique_ptr<AnimationManagerBinding> _secondary;
  WString _imageName;
  Dimension _size;
  bool _startAtOnce = false;
  // The scene's picture: _ownSceneImage (made by name or blank size) or the
  // caller's.
  Image* _sceneImage = nullptr;
  std::unique_ptr<Image> _ownSceneImage;
  bool _imageSet = false;
  bool _started = false;
  // What a new scene surface needs: its size, whether the scene is blank,
  // and the colour key its view had on the last one.
  int _sceneW = 0, _sceneH = 0;
  bool _blank = false;
  bool _keyed = false, _keyRle = false;
  Color _key;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERANIMATIONMANAGER_H
