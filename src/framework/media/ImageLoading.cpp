// The one road from an image name to a surface, with its hooks and the image-decoding lock.
#include <SDL_image.h>

#include <vector>

#include "framework/core/File.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageLoadHooks.h"

namespace {

ImageURILoader defaultLoader;
ImageURILoader* uriLoader = nullptr;
imagehooks::SWFRenderer swfRenderer = nullptr;

// One process-wide lock around decoding; made at first use (the first load
// happens on the main thread before any loading thread starts, and the
// local static is thread-safe besides).
SDL_mutex* DecodeLock() {
  static SDL_mutex* mutex = SDL_CreateMutex();
  return mutex;
}

struct DecodeGuard {
  DecodeGuard() { SDL_mutexP(DecodeLock()); }
  ~DecodeGuard() { SDL_mutexV(DecodeLock()); }
};

// The image type of a twin: the text after the last "." ("" when none).
std::string TypeOf(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  return name.substr(dot + 1);
}

}  // namespace

bool ImageURILoader::IsValidForLoadURI(const WString& name) {
  return name.find(u"://") != WString::npos;
}

SDL_Surface* ImageURILoader::LoadURIAsSDLSurface(const WString&) { return nullptr; }

void imagehooks::SetURILoader(ImageURILoader* loader) { uriLoader = loader; }
ImageURILoader& imagehooks::URILoader() { return uriLoader ? *uriLoader : defaultLoader; }
void imagehooks::SetSWFRenderer(SWFRenderer renderer) { swfRenderer = renderer; }
SDL_Surface* imagehooks::SWFHelperLoadAsSDLSurface(const WString& name) {
  return swfRenderer ? swfRenderer(name) : nullptr;
}

SDL_Surface* Canvas::LoadImgToSurface(const WString& name) {
  if (name.find(u"renderswf://") != WString::npos) {
    if (SDL_Surface* s = imagehooks::SWFHelperLoadAsSDLSurface(name)) return s;
  }
  ImageURILoader& loader = imagehooks::URILoader();
  if (loader.IsValidForLoadURI(name)) {
    if (SDL_Surface* s = loader.LoadURIAsSDLSurface(name)) return s;
  }
  WString file = StringUtils::Trim(name);
  if (file.empty()) return nullptr;
  WString twin = file + u"e";
  std::string twinPath = File::ReadPath(twin);
  if (File::Exists(twin) || File::Exists(wstr::FromUtf8(twinPath))) {
    DecodeGuard guard;
    std::vector<uint8_t> data;
    if (!File::ReadWholeFile(twin, data) || data.empty()) return nullptr;
    File::DecryptData(data.data(), data.size());
    SDL_RWops* rw = SDL_RWFromMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    std::string type = TypeOf(wstr::Narrow(file));
    // The plain file is not consulted even when the twin does not decode.
    return IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : const_cast<char*>(type.c_str()));
  }
  std::string path = File::ProgramPath(file);
  DecodeGuard guard;
  return IMG_Load(path.c_str());
}

SDL_Surface* Canvas::LoadImgCompatibleToSurface(const WString& name, SDL_PixelFormat* format) {
  SDL_Surface* loaded = LoadImgToSurface(name);
  if (!loaded) {
    Debug log(u"Canvas::LoadImgCompatibleToSurface");
    log.DebugVar2(-1, u"Surface is null!! %s", name);
    return nullptr;
  }
  if (!format) return loaded;
  SDL_Surface* s = SDL_VideoWrapper::SDL_CreateRGBSurface(0, loaded->w, loaded->h,
                                                          format->BitsPerPixel, format->Rmask,
                                                          format->Gmask, format->Bmask, format->Amask);
  if (s) {
    ::SDL_UpperBlit(loaded, nullptr, s, nullptr);
    SDL_VideoWrapper::SDL_UpdateRect(s, 0, 0, s->w, s->h);
  }
  SDL_VideoWrapper::SDL_FreeSurface(loaded);
  return s;
}

Canvas* Canvas::LoadImg(const WString& name) {
  SDL_Surface* s;
  {
    std::string path = File::ProgramPath(StringUtils::Trim(name));
    DecodeGuard guard;
    s = IMG_Load(path.c_str());
  }
  if (!s) return nullptr;
  Canvas* c = new Canvas(s);
  c->SetName(u"Canvas::LoadImg");
  return c;
}

Canvas* Canvas::LoadImgCompatible(const WString& name, SDL_PixelFormat* format) {
  SDL_Surface* s = LoadImgCompatibleToSurface(name, format);
  if (!s) return nullptr;
  Canvas* c = new Canvas(s);
  c->SetName(u"Canvas::LoadImgCompatible");
  return c;
}
