// The sub-scene member: an image member that hosts a secondary animation manager with its own cast.
#include "framework/cast/CastMemberAnimationManager.h"

#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/Cast.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"

CastMemberAnimationManager::CastMemberAnimationManager(FrameworkServices* framework, Cast* cast,
                                                       const WString& imageName, int x, int y,
                                                       int priority, bool start)
    : CastMemberImage(cast, static_cast<Image*>(nullptr), x, y, priority),
      _framework(framework),
      _imageName(imageName),
      _startAtOnce(start) {
  InitScene();
}

CastMemberAnimationManager::CastMemberAnimationManager(FrameworkServices* framework, Cast* cast,
                                                       Image* image, int x, int y, int priority,
                                                       bool start)
    : CastMemberImage(cast, static_cast<Image*>(nullptr), x, y, priority),
      _framework(framework),
      _startAtOnce(start) {
  // The caller's image is the scene's background and stays the caller's.
  _sceneImage = image;
  InitScene();
}

CastMemberAnimationManager::CastMemberAnimationManager(FrameworkServices* framework, Cast* cast,
                                                       const Dimension& size, int x, int y,
                                                       int priority, bool start)
    : CastMemberImage(cast, static_cast<Image*>(nullptr), x, y, priority),
      _framework(framework),
      _size(size),
      _startAtOnce(start) {
  InitScene();
}

CastMemberAnimationManager::~CastMemberAnimationManager() {
  AnimationManager* manager = GetSecondaryAnim();
  if (manager && manager->GetCast()) manager->GetCast()->EndAnimationCycle();
  DeleteImage();
  StopAnimationManager();
  _secondary.reset();
  _sceneSurface.reset();
  _sceneImage = nullptr;
  _ownSceneImage.reset();
}

void CastMemberAnimationManager::InitScene() {
  SetName(u"CastMemberAnimationManager");
  // 1-2: the scene image.
  if (!_imageName.empty()) {
    _ownSceneImage = std::make_unique<Image>(_imageName, nullptr);
    _sceneImage = _ownSceneImage.get();
  }
  const bool blank = _size.GetW() > 0 && _size.GetH() > 0;
  if (!_sceneImage && blank) {
    auto canvas = std::make_unique<Canvas>(_size.GetW(), _size.GetH(), nullptr);
    canvas->SetName(u"CastMemberAnimationManager Canvas - 1");
    canvas->Clear(GetBackgroundColor());
    _ownSceneImage = std::make_unique<Image>(std::move(canvas));
    _sceneImage = _ownSceneImage.get();
  }
  const int w = _sceneImage ? _sceneImage->GetW() : 0;
  const int h = _sceneImage ? _sceneImage->GetH() : 0;
  if (w <= 0 || h <= 0) {
    DebugVar2(LogError, u"Sub-scene %s has no picture or no size; it is not drawn", _imageName);
    return;
  }
  // 3: the scene surface with the background drawn on it.
  _sceneSurface.reset(CreateSurface(w, h, nullptr));
  SDL_Surface* surface = _sceneSurface.get();
  if (!surface) {
    DebugVar2(LogError,
              u"Sub-scene %s: the %d x %d surface could not be made (%S); it is not drawn",
              _imageName, w, h, SDL_GetError());
    return;
  }
  _sceneW = w;
  _sceneH = h;
  _blank = blank;
  _sceneImage->Blit(surface, 0, 0);
  // 4: the colour key: the scene image's pixel (0, 0), set on the scene
  // surface in step 6 through the canvas over it.
  ImageResource* sheet = _sceneImage->GetImageResource();
  Canvas* source = _sceneImage->GetCanvas();
  const bool keyed = (blank || (sheet && sheet->HasTransparency())) && source != nullptr;
  Color key = keyed ? source->GetPixel(0, 0) : Color();
  const bool keyRle = keyed && source->HasRLE();
  // 5: the secondary manager over the surface.
  auto* manager = new AnimationManager(_framework, surface, false, false);
  _secondary.reset(new AnimationManagerBinding(manager));
  manager->GetCast()->SetBackground(_sceneImage);
  manager->SetX(GetX());
  manager->SetY(GetY());
  manager->SetOwnerMember(this, dynamic_cast<AnimationManager*>(GetAnimationManager()));
  // 6: the member's picture is a second canvas over the same surface.
  auto ownView = std::make_unique<Canvas>();
  Canvas* view = ownView.get();
  view->SetSurface(surface);
  view->SetName(u"CastMemberAnimationManager Canvas - 2");
  TakeImage(std::make_unique<Image>(std::move(ownView)));
  UseTransparency(keyed);
  // The key is the scene's own colour (the view's switch took its own corner
  // pixel), set by the canvas so that it compares alike on every SDL 1.2.
  if (keyed) view->SetColorKey(key, keyRle);
  // 7.
  if (_startAtOnce) StartAnimationManager();
  // A scene made outside any cast keeps no surface until it joins one.
  if (GetCast() == nullptr) ReleaseSceneSurface();
}

bool CastMemberAnimationManager::HasSceneSurface() const {
  return _secondary && _secondary->GetManager() && _secondary->GetManager()->GetSurface();
}

void CastMemberAnimationManager::SetCast(Cast* cast) {
  CastMemberImage::SetCast(cast);
  if (cast != nullptr) {
    RestoreSceneSurface();
  } else {
    ReleaseSceneSurface();
  }
}

void CastMemberAnimationManager::DrawSceneStart(SDL_Surface* surface) {
  if (_sceneImage != nullptr) {
    _sceneImage->Blit(surface, 0, 0);
  } else if (_blank) {
    const Color c = GetBackgroundColor();
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.GetR(), c.GetG(), c.GetB()));
  }
}

void CastMemberAnimationManager::ReleaseSceneSurface() {
  if (_sceneSurface == nullptr) return;
  // The member's view and the manager let go before the surface is freed
  // (the view's colour key is noted for the next surface).
  if (Image* image = GetImage()) {
    if (Canvas* view = image->GetCanvas()) {
      _keyed = view->HasColorKey();
      _key = view->GetColorKey();
      _keyRle = view->HasRLE();
      view->DeleteDropShadow();
      view->SetSurface(nullptr);
    }
  }
  if (AnimationManager* manager = GetSecondaryAnim()) manager->SetSceneSurface(nullptr);
  _sceneSurface.reset();
}

void CastMemberAnimationManager::RestoreSceneSurface() {
  AnimationManager* manager = GetSecondaryAnim();
  if (manager == nullptr || _sceneSurface != nullptr || _sceneW <= 0 || _sceneH <= 0) return;
  _sceneSurface.reset(CreateSurface(_sceneW, _sceneH, nullptr));
  SDL_Surface* surface = _sceneSurface.get();
  if (surface == nullptr) {
    DebugVar2(LogError,
              u"Sub-scene %s: the %d x %d surface could not be made again (%S); it is not drawn",
              _imageName, _sceneW, _sceneH, SDL_GetError());
    return;
  }
  DrawSceneStart(surface);
  manager->SetSceneSurface(surface);
  if (Image* image = GetImage()) {
    if (Canvas* view = image->GetCanvas()) {
      view->SetSurface(surface);
      if (_keyed) view->SetColorKey(_key, _keyRle);
    }
  }
  Repaint();
}

void CastMemberAnimationManager::ReleaseSceneImage() {
  if (_sceneImage == nullptr) return;
  AnimationManager* manager = GetSecondaryAnim();
  if (manager != nullptr && manager->GetCast() != nullptr &&
      manager->GetCast()->GetBackground() == _sceneImage)
    manager->GetCast()->SetBackground(static_cast<Image*>(nullptr));
  _sceneImage = nullptr;
  _ownSceneImage.reset();
}

void CastMemberAnimationManager::SetImage(Image* image) {
  if (_imageSet) return;  // ignored: the caller keeps what it passed
  _imageSet = true;
  CastMemberImage::SetImage(image);
}

void CastMemberAnimationManager::TakeImage(std::unique_ptr<Image> image) {
  if (_imageSet) return;
  _imageSet = true;
  CastMemberImage::TakeImage(std::move(image));
}

SDL_Surface* CastMemberAnimationManager::CreateSurface(int w, int h, SDL_PixelFormat* format) {
  if (w <= 0 || h <= 0) return nullptr;
  if (format == Canvas::PerPixelFormat()) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                0xFF000000);
  }
  SDL_PixelFormat* f = GetSWPixelFormat();
  if (!f) return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                              f->Amask);
}

AnimationManager* CastMemberAnimationManager::GetSecondaryAnim() {
  return _secondary ? _secondary->GetManager() : nullptr;
}

void CastMemberAnimationManager::StartAnimationManager() {
  if (!_secondary) return;
  _started = true;
  // Input queued while the scene was stopped is not for it.
  if (AnimationManager* manager = _secondary->GetManager()) manager->InputArrives();
  if (_framework) _framework->RegisterSecondaryAnimationManager(_secondary.get(), true);
}

void CastMemberAnimationManager::StopAnimationManager() {
  if (!_secondary) return;
  _started = false;
  // The rest of a burst queued for the scene goes with it.
  if (AnimationManager* manager = _secondary->GetManager()) manager->InputLeaves();
  if (_framework) _framework->RegisterSecondaryAnimationManager(_secondary.get(), false);
}

Cast* CastMemberAnimationManager::GetTopmostCast() {
  return AnimationManagerBinding::TopmostCastOf(this);
}

bool CastMemberAnimationManager::Active() { return GetCast() != nullptr && IsVisible(); }

bool CastMemberAnimationManager::InnerHandled(int kind) {
  AnimationManager* manager = GetSecondaryAnim();
  Cast* cast = manager ? manager->GetCast() : nullptr;
  return cast && cast->GetHandled(static_cast<Cast::HandledKind>(kind));
}

bool CastMemberAnimationManager::MouseDown(int x, int y, int button) {
  if (InnerHandled(Cast::kHandledMouseDown)) return true;
  return CastMemberImage::MouseDown(x, y, button);
}

bool CastMemberAnimationManager::MouseUp(int x, int y, int button) {
  if (InnerHandled(Cast::kHandledMouseUp)) return true;
  return CastMemberImage::MouseUp(x, y, button);
}

bool CastMemberAnimationManager::MouseDrag(int x, int y) {
  if (InnerHandled(Cast::kHandledMouseDrag)) return true;
  return CastMemberImage::MouseDrag(x, y);
}

bool CastMemberAnimationManager::MouseMove(int x, int y, bool over) {
  if (InnerHandled(Cast::kHandledMouseMove)) return true;
  return CastMemberImage::MouseMove(x, y, over);
}

// The scene pauses as a whole: its cast hides its hide-on-pause members, and
// the resume shifts its timers by the pause's length.
void CastMemberAnimationManager::OnPause() {
  if (AnimationManager* m = GetSecondaryAnim()) m->PauseMode(true, false);
}

void CastMemberAnimationManager::OnResume() {
  if (AnimationManager* m = GetSecondaryAnim()) m->PauseMode(false, false);
}

void CastMemberAnimationManager::Move(int x, int y, bool notify) {
  if (AnimationManager* m = GetSecondaryAnim()) {
    m->SetX(x);
    m->SetY(y);
  }
  CastMemberImage::Move(x, y, notify);
}

bool CastMemberAnimationManager::ForceOnScreen(bool doIt) {
  const bool moved = CastMemberImage::ForceOnScreen(doIt);
  if (AnimationManager* m = GetSecondaryAnim()) {
    m->SetX(GetX());
    m->SetY(GetY());
  }
  return moved;
}

void CastMemberAnimationManager::Animate(uint32_t now) {
  CastMemberImage::Animate(now);
  if (GetRotation() != 0.0f) Repaint();
}

void CastMemberAnimationManager::Paint(Canvas* canvas, Fr::Rectangle* clip) {
  // The scene changes under the member: its scaled copy is rebuilt each time.
  if (_scaledSurface) {
    _scaledSurface.reset();
    RefactorDropShadow();
  }
  if (GetScaleX() != 1.0f || GetScaleY() != 1.0f || GetRotation() != 0.0f) {
    _scaledSurface.reset(CreateScaledSurface(GetRotation(), GetScaleX(), GetScaleY(), _smoothing));
    RefactorDropShadow();
  }
  GetScaledWidth();
  GetScaledHeight();
  CastMemberImage::Paint(canvas, clip);
}

void CastMemberAnimationManager::SceneRendered() {
  if (GetRotation() != 0.0f) return;  // a rotated member repaints whole anyway
  AnimationManager* inner = GetSecondaryAnim();
  auto* parent = dynamic_cast<AnimationManager*>(GetAnimationManager());
  if (!inner || !parent || !GetCast()) return;
  const float s = GetScale();
  const int sx = GetScaledX();
  const int sy = GetScaledY();
  for (const Fr::Rectangle& r : inner->GetDirtyRects()) {
    parent->AddDirtyRect(Fr::Rectangle(sx + static_cast<int>(s * r.x), sy + static_cast<int>(s * r.y),
                                       static_cast<int>(s * r.w + 2), static_cast<int>(s * r.h + 2)),
                         false);
  }
  // A scene frame with something new repainted new pixels: the parent need
  // not compare them with what it showed (a scene that only repeats its last
  // frame leaves the parent to find that nothing changed).
  if (!inner->GetDirtyRects().empty() && !inner->RepeatsOnly()) parent->NoteNewAreas();
}
