// Flash-rendered images, the full-screen movie and Flash backgrounds over the host's player windows.
#include "framework/cast/FlashRender.h"

#include <cstdint>
#include <memory>
#include <string>

#include "framework/cast/FlashPlayer.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/FlashPlayerControl.h"
#include "framework/core/Format.h"
#include "framework/core/MultiType.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"

namespace flashrender {

namespace {

const WString kPrefix = u"renderswf://";
// A strip is refused beyond this many pixels (about 256 MB of pixels).
constexpr int64_t kMaxStripPixels = 64ll * 1024 * 1024;

Debug& Log() {
  static Debug log(u"SWFHelper");
  return log;
}

// The last picture a player of the movie or background window reported;
// cleared before each paint and whenever a window goes, so it is never read stale.
struct Painted {
  // The movie and the background share this one record, so the window says whose picture it is.
  platform::FlashWindow window = 0;
  const void* pixels = nullptr;
  int width = 0, height = 0;
} painted;

// Runs inside the player's paint, between the two clearings in CopyPicture. It keeps only the
// pointer to the pixels, not a copy, so the picture has to be used before the record is cleared.
// The cast relies on the code check above it: only a painted notification carries the larger
// record.
void SharedListener(platform::FlashWindow window, void*, const platform::FlashNotifyHeader* n) {
  if (n == nullptr || n->code != platform::kFlashNotifyPainted) return;
  const auto* p = reinterpret_cast<const platform::FlashPaintNotify*>(n);
  painted = Painted{window, p->pixels, p->width, p->height};
}

// Leaves the record alone when it belongs to another window, so closing the background cannot drop
// a picture of the movie, and the reverse.
void ForgetPainted(platform::FlashWindow window) {
  if (painted.window == window) painted = Painted{};
}

void Listen(platform::FlashWindow window) {
  flashbinding::SetFlashWindowListener(window, &SharedListener, nullptr);
}

// A screen-sized opaque 32-bit picture (the player's pixels are 32-bit).
std::unique_ptr<Image> NewScreenImage(int w, int h, const WString& name) {
  // The alpha mask is 0, so SDL treats the fourth byte of each pixel as unused and whatever the
  // player leaves there has no effect.
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  if (s == nullptr) return nullptr;
  auto canvas = std::make_unique<Canvas>(s);
  canvas->SetName(name);
  return std::make_unique<Image>(std::move(canvas));
}

// Paints the window and copies its reported picture into image; false when
// the surface cannot be written.
bool CopyPicture(platform::FlashWindow window, Image* image) {
  // Clearing first means that a picture found after Paint can only come from this paint. Paint
  // notifies before it returns, so the record can be taken and cleared straight away.
  painted = Painted{};
  flashplayer::Paint(window);
  const Painted got = painted;
  painted = Painted{};
  Canvas* canvas = image ? image->GetCanvas() : nullptr;
  SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
  if (surface == nullptr) return false;
  // A player that reports no picture is not a failure: the image keeps what it had, which for the
  // full-screen movie is the previous copy.
  if (got.window != window || got.pixels == nullptr) return true;  // nothing reported
  return flashplayer::BlitBottomUp(surface, got.pixels, got.width, got.height, 0, 0);
}

// --- the full-screen movie -------------------------------------------------------------------
struct Movie {
  platform::FlashWindow window = 0;
  std::unique_ptr<Image> frameImage;
  // Set by each start that finds Flash loaded and not reset by StopFullScreenMovie, so it can
  // still be asked after the movie has gone.
  bool keepLastFrame = false;
  int startFrame = 0;
  // 0 means no stop frame: StepFullScreenMovie then never queries the current frame.
  int stopFrame = 0;
  int copyPeriod = 3;
  // Steps left until the next copy; 0 at the start makes the first step copy.
  int countdown = 0;
} movie;

// --- the background --------------------------------------------------------------------------
struct Background {
  platform::FlashWindow window = 0;
  std::unique_ptr<Image> image;
} background;

}  // namespace

void Install() {
  // Recorded before the renderer is registered, because SWFHelperLoadAsSDLSurface refuses each
  // call that is not on this thread.
  flashplayer::SetMainThread(SDL_ThreadID());
  imagehooks::SetSWFRenderer(&SWFHelperLoadAsSDLSurface);
}

void Uninstall() { imagehooks::SetSWFRenderer(nullptr); }

// The key is passed with its "=", and its first occurrence wins. With "width=100&height=50" the
// key "width=" gives "100", and "height=" gives "50" up to the end. A present key with no text
// also returns an empty string, so only found tells it from an absent one.
WString QueryText(const WString& query, const WString& key, bool* found) {
  const size_t at = query.find(key);
  if (found) *found = at != WString::npos;
  if (at == WString::npos) return WString();
  const size_t from = at + key.size();
  const size_t end = query.find(u'&', from);
  return query.substr(from, end == WString::npos ? WString::npos : end - from);
}

// Reads an optional sign and then digits up to the first other character: "width=-12px" gives -12.
// A present key without digits gives 0, not def, so callers must still check the range.
int QueryNumber(const WString& query, const WString& key, int def) {
  const size_t at = query.find(key);
  if (at == WString::npos) return def;
  size_t i = at + key.size();
  bool negative = false;
  if (i < query.size() && (query[i] == u'-' || query[i] == u'+')) negative = query[i++] == u'-';
  int64_t value = 0;
  for (; i < query.size() && query[i] >= u'0' && query[i] <= u'9'; ++i) {
    value = value * 10 + (query[i] - u'0');
    // Clamping after each digit keeps the next multiplication by ten well inside 64 bits, however
    // long the number is.
    if (value > INT32_MAX) value = INT32_MAX;  // a long number stops at the largest int
  }
  return static_cast<int>(negative ? -value : value);
}

namespace {

// What a "renderswf://" name asks for: the movie's file, the query its
// numbers are read from, and the variables the movie is given.
struct RenderRequest {
  WString file;
  // Plain text, not URL-encoded when it is built from a config file, so that QueryText and
  // QueryNumber can search it directly.
  WString query;
  WString variables;
};

// The file after the prefix, up to a "?" that starts its own query (none:
// "cfg=cfg/renderswf.cfg"). A query naming a "cfg=" file is replaced by
// that file's section ("section=", else "variables"), key by key.
RenderRequest ReadRenderRequest(const WString& name) {
  RenderRequest r;
  const size_t at = name.find(kPrefix);
  r.file = at == WString::npos ? name : name.substr(at + kPrefix.size());
  r.query = u"cfg=cfg/renderswf.cfg";
  const size_t mark = r.file.find(u'?');
  if (mark != WString::npos) {
    r.query = r.file.substr(mark + 1);
    r.file.erase(mark);
  }
  r.variables = r.query;
  bool hasCfg = false;
  const WString cfgName = QueryText(r.query, u"cfg=", &hasCfg);
  if (!hasCfg) return r;
  bool hasSection = false;
  WString section = QueryText(r.query, u"section=", &hasSection);
  if (!hasSection) section = u"variables";
  ConfigFile config(cfgName);
  r.query.clear();
  r.variables.clear();
  for (const WString& key : config.GetKeysInSection(section)) {
    const WString value = static_cast<WString>(config.Value(section, key, u"NoDefault"));
    r.query += key + u"=" + value + u"&";
    r.variables += flashplayer::VariablePair(key, value);
  }
  return r;
}

// A player window of one frame's size with the movie and its variables
// loaded; 0 when none could be made (a refused setting is only logged).
platform::FlashWindow OpenRenderWindow(const RenderRequest& r, int frameW, int frameH) {
  const platform::FlashWindow window = flashplayer::CreateWindow(0, 0, frameW, frameH);
  if (window == 0) return 0;
  // The variables and the window mode are put before the movie, so they are in place when it
  // loads.
  if (!flashplayer::SendText(window, platform::kFpcmPutFlashVars, flashplayer::Narrow(r.variables)))
    Log().DebugVar2(LogInfo, u"Failed to send parameters to the SWFHelperLoadAsSDLSurface - %s",
                    r.query);
  if (!flashplayer::SendText(window, platform::kFpcmPutWMode, "Transparent"))
    Log().DebugVar2(LogInfo, u"FPCM_PUT_WMODE - failed?");
  flashplayer::SendText(window, platform::kFpcmPutMovie, flashplayer::MoviePath(r.file));
  flashplayer::SendInt(window, platform::kFpcmPutQuality, 1);
  if (!flashplayer::SendText(window, platform::kFpcmPutAllowScriptAccess, "always"))
    Log().DebugVar2(LogInfo, u"FPCM_PUT_ALLOWSCRIPTACCESS - failed?");
  return window;
}

// The movie's frames: the player's count, or the query's "frames=" when
// the player tells none or one; at least 1.
int32_t FrameCount(platform::FlashWindow window, const WString& query) {
  int32_t count = 0;
  // A count of 1 is not taken as final, since the query may ask for more renderings of a one-frame
  // movie, each told its own frame number.
  if (!flashplayer::QueryInt(window, platform::kFpcmTotalFrames, &count) || count == 1) {
    count = QueryNumber(query, u"frames=", 1);
  }
  return count < 1 ? 1 : count;
}

// Frame i of count, told to the movie (and the query's "call=" function
// called, when not empty), copied into its cell of the strip.
void RenderFrame(platform::FlashWindow window, SDL_Surface* strip, int i, int32_t count,
                 bool row, int frameW, int frameH, const WString& call) {
  // Frames are numbered from 0, so the last of ten is told "frame=9&frames=10". The variables, the
  // jump and the call all come before the bitmap is requested, so that it can show their effect.
  const std::string vars = "frame=" + std::to_string(i) + "&frames=" + std::to_string(count);
  if (!flashplayer::SendText(window, platform::kFpcmPutFlashVars, vars))
    Log().DebugVar2(LogInfo, u"FPCM_PUT_FLASHVARS - failed?");
  if (!flashplayer::SendInt(window, platform::kFpcmGotoFrame, i))
    Log().DebugVar2(LogDetail, u"FPCM_GOTOFRAME - failed?");
  if (!call.empty()) {
    const WString request = flashplayer::InvokeRequest(call, {});
    WString reply;
    if (!flashplayer::CallFunction(window, request, &reply)) {
      Log().DebugVar2(LogDetail, u"_FlashCallFunctionEx_ - failed?");
      Log().DebugVar2(LogDetail, u"%s", request);
    }
  }
  platform::FlashBitmapRecord record;
  // The player answers through the record, whose address travels as the message parameter. A
  // bitmap still 0 afterwards means there is no picture, and the cell stays as it was.
  flashplayer::SendWindowMessage(window, platform::kFpcmGetFrameBitmap, 0,
                                 reinterpret_cast<intptr_t>(&record));
  if (record.bitmap == 0) return;
  platform::FlashBitmapInfo info;
  // BlitBottomUp takes no row length, so only 32-bit rows without padding are accepted. Other
  // formats skip the copy but still reach DeleteBitmap below, since the bitmap has to be released
  // here.
  if (platform::Flash().GetBitmapInfo(record.bitmap, &info) && info.bits != nullptr &&
      info.bitsPerPixel == 32 && info.widthBytes == info.width * 4) {
    // The bitmap's own size bounds the read; the frame's cell bounds the write.
    const int dx = row ? i * frameW : 0, dy = row ? 0 : i * frameH;
    flashplayer::BlitBottomUp(strip, info.bits, info.width, info.height, dx, dy, frameW, frameH);
  }
  platform::Flash().DeleteBitmap(record.bitmap);
}

}  // namespace

SDL_Surface* SWFHelperLoadAsSDLSurface(const WString& name) {
  if (!flashplayer::Available()) return nullptr;
  if (!flashplayer::OnMainThread()) {
    Log().DebugVar2(LogInfo, u"SWFHelperLoadAsSDLSurface - %s refused off the main thread", name);
    return nullptr;
  }
  // A missing, zero, negative or unreadable size falls back to 80 x 60, side by side. Oversized
  // frames are refused before a window is made; from OpenRenderWindow on, each exit must destroy
  // the window.
  const RenderRequest request = ReadRenderRequest(name);
  const WString& query = request.query;
  int frameW = QueryNumber(query, u"width=", 80);
  int frameH = QueryNumber(query, u"height=", 60);
  if (frameW <= 0) frameW = 80;
  if (frameH <= 0) frameH = 60;
  if (frameW > kMaxStripSide || frameH > kMaxStripSide) {
    Log().DebugVar2(LogError, u"SWFHelperLoadAsSDLSurface - frames of %d x %d are too large",
                    frameW, frameH);
    return nullptr;
  }
  const platform::FlashWindow window = OpenRenderWindow(request, frameW, frameH);
  if (window == 0) return nullptr;
  const int32_t count = FrameCount(window, query);
  // Layout: one row while it stays narrow enough, else one column.
  const bool row = static_cast<int64_t>(count) * frameW * 4 < 65536;
  const int64_t stripW = row ? static_cast<int64_t>(count) * frameW : frameW;
  const int64_t stripH = row ? frameH : static_cast<int64_t>(count) * frameH;
  if (stripW > kMaxStripSide || stripH > kMaxStripSide || stripW * stripH > kMaxStripPixels) {
    Log().DebugVar2(LogError,
                    u"SWFHelperLoadAsSDLSurface - %d frames of %d x %d do not fit a strip",
                    static_cast<int>(count), frameW, frameH);
    flashplayer::DestroyWindow(window);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurface(0, static_cast<int>(stripW), static_cast<int>(stripH),
                                              32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  if (surface == nullptr) {
    flashplayer::DestroyWindow(window);
    return nullptr;
  }
  if (query.find(u"play=true") != WString::npos) flashplayer::Play(window);
  bool hasCall = false;
  const WString call = QueryText(query, u"call=", &hasCall);
  for (int i = 0; i < count; ++i)
    RenderFrame(window, surface, i, count, row, frameW, frameH, hasCall ? call : WString());
  flashplayer::DestroyWindow(window);
  return surface;
}

// --- the full-screen movie ----------------------------------------------------------------------

bool StartFullScreenMovie(const WString& file, bool keepLastFrame, int startFrame, int stopFrame,
                          int appW, int appH, bool highDetail) {
  if (!flashplayer::Available()) return false;
  // Also clears the previous window and image, so the one movie record never loses track of a live
  // window.
  StopFullScreenMovie();
  movie.keepLastFrame = keepLastFrame;
  const platform::FlashWindow window = flashplayer::CreateWindow(0, 0, appW, appH);
  if (window == 0) return false;
  movie.window = window;
  flashplayer::SendInt(window, platform::kFpcmPutBackgroundColor, 0);
  // The listener is set before the movie is put, so that no later paint goes unheard.
  Listen(window);
  flashplayer::SendText(window, platform::kFpcmPutMovie, flashplayer::MoviePath(file));
  flashplayer::SendInt(window, platform::kFpcmPutQuality, highDetail ? 1 : 0);
  flashplayer::SendInt(window, platform::kFpcmGotoFrame, startFrame);
  flashplayer::Play(window);
  flashplayer::SendFlag(window, platform::kFpcmPutLoop, false);
  // If this image cannot be created it stays null and the movie still starts; CopyPicture then
  // just refuses to write.
  movie.frameImage = NewScreenImage(appW, appH, u"imgBGCanvas - 2");
  movie.startFrame = startFrame;
  movie.stopFrame = stopFrame;
  movie.countdown = 0;
  movie.copyPeriod = highDetail ? 3 : 6;
  return true;
}

void StepFullScreenMovie() {
  if (!flashplayer::Available() || movie.window == 0) return;
  if (movie.stopFrame != 0) {
    // The test is "at or past", as the player may have run beyond the stop frame between two
    // steps. The jump back and the stop come before the copy below, so a copy made in this step is
    // of the stop frame.
    int32_t frame = 0;
    if (flashplayer::QueryInt(movie.window, platform::kFpcmCurrentFrame, &frame) &&
        frame >= movie.stopFrame) {
      flashplayer::SendInt(movie.window, platform::kFpcmGotoFrame, movie.stopFrame);
      flashplayer::Stop(movie.window);
    }
  }
  // With a period of 3 the copies fall on steps 1, 4, 7 and so on; with 6, on steps 1, 7, 13.
  if (--movie.countdown <= 0) {
    CopyPicture(movie.window, movie.frameImage.get());
    movie.countdown = movie.copyPeriod;
  }
}

void StopFullScreenMovie() {
  if (movie.window == 0) return;
  flashplayer::Stop(movie.window);
  flashplayer::DestroyWindow(movie.window);
  // Forgetting after the window is destroyed also drops a picture reported while it was closing.
  // The stored window must therefore be zeroed only after this call.
  ForgetPainted(movie.window);
  movie.window = 0;
  movie.frameImage.reset();
}

// Tells whether the window exists, so it stays true after the movie has halted at its stop frame,
// until StopFullScreenMovie.
bool IsFullScreenMovieRunning() { return movie.window != 0; }

bool IsFullScreenMoviePlaying() {
  return flashplayer::Available() && movie.window != 0 &&
         flashplayer::QueryFlag(movie.window, platform::kFpcmIsPlaying);
}

bool FullScreenMovieKeepsLastFrame() { return movie.keepLastFrame; }

// The pointer is valid only until the movie is stopped or another is started, as both delete the
// image.
Image* GetFlashFrameImage() { return movie.frameImage.get(); }

// --- Flash backgrounds -----------------------------------------------------------------------------

bool RenderBackground(const WString& file, int frame, int appW, int appH) {
  if (!flashplayer::Available()) return false;
  CloseBackground();
  const platform::FlashWindow window = flashplayer::CreateWindow(0, 0, appW, appH);
  if (window == 0) return false;
  // Stored at once, so that CloseBackground can clean up if the copy below fails.
  background.window = window;
  flashplayer::SendInt(window, platform::kFpcmPutBackgroundColor, 0);
  Listen(window);
  flashplayer::SendText(window, platform::kFpcmPutMovie, flashplayer::MoviePath(file));
  flashplayer::SendInt(window, platform::kFpcmPutQuality, 3);
  // Playback is stopped before the jump, so the player does not run on from the requested frame
  // before it is painted.
  flashplayer::Stop(window);
  flashplayer::SendInt(window, platform::kFpcmGotoFrame, frame);
  background.image = NewScreenImage(appW, appH, u"imgBGCanvas - 1");
  // A null image, when the surface could not be created, also ends here. On success the window
  // stays open with its image until CloseBackground or the next RenderBackground.
  if (!CopyPicture(window, background.image.get())) {
    CloseBackground();
    return false;
  }
  return true;
}

Image* GetBackgroundImage() { return background.image.get(); }

void CloseBackground() {
  // The window and the image are kept and released together, so the window alone tells whether
  // there is something to close, and a second call does nothing.
  if (background.window == 0) return;
  flashplayer::DestroyWindow(background.window);
  ForgetPainted(background.window);
  background.window = 0;
  background.image.reset();
}

}  // namespace flashrender
