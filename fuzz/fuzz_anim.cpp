// Fuzz target of animation scripts: an image member runs a script from the input for a few hundred frames, painted now and then.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/Listeners.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/TickSource.h"
#include "framework/core/Geometry.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageResources.h"

namespace {

// Takes the cues; remembers the members removed without being deleted, which
// the target then owns.
class Listener : public CueListener, public RemoveListener {
 public:
  void Remove(CastMember* member, bool deleteAfter) override {
    if (!deleteAfter) kept.insert(member);
  }
  // A set, so a member reported twice is still deleted only once at the end of the input.
  std::set<CastMember*> kept;
};

// Draws one colour band per pixel row and saves it as a BMP. Only the 32-bit surface has an alpha
// mask; with 24 bits SDL_MapRGBA drops the alpha value.
void WriteSheet(const std::string& rel, int w, int h, int bpp) {
  std::filesystem::create_directories((fuzz::Program() / rel).parent_path());
  SDL_Surface* s = bpp == 32 ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00,
                                                    0xFF, 0xFF000000)
                             : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00,
                                                    0xFF, 0);
  for (int y = 0; y < h; ++y) {
    SDL_Rect r{0, static_cast<Sint16>(y), static_cast<Uint16>(w), 1};
    // In the 8x2 sheet, row 0 gets red 0 and alpha 0, row 1 red 40 and alpha 60, so the rows
    // differ in both colour and transparency.
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, static_cast<Uint8>(y * 40), 200, 30,
                                    static_cast<Uint8>(y * 60)));
  }
  SDL_SaveBMP(s, (fuzz::Program() / rel).string().c_str());
  SDL_FreeSurface(s);
}

FakeCastManager* g_manager = nullptr;
Canvas* g_canvas = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("anim");
  // The cache and the members wait 1 ms here and there: a fake clock takes
  // those waits without sleeping.
  static FakeTickSource clock;
  // The source is kept by address, hence the static clock: it has to outlive this function.
  ticks::SetSource(&clock);
  SDL_Init(SDL_INIT_VIDEO);
  TTF_Init();
  Fr::Rectangle::SetScreenWH(800, 600);
  std::error_code ec;
  std::filesystem::create_directories(fuzz::Program() / "fonts");
  // With the error code passed in, a system without this font does not stop the set-up with an
  // exception.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             fuzz::Program() / "fonts" / "DejaVuSans.ttf", ec);
  WriteSheet("images/sheet.bmp", 8, 2, 32);
  WriteSheet("images/one.bmp", 3, 3, 24);
  fuzz::PutProgramFile("cfg/globals.cfg", "[globals]\nfuzz=1\n[Defines]\nX=10\nY=<X>\n");
  // Two of the entries name the same picture with different numbers, so one file backs two
  // declarations. The text must be on disk before ImageResources is built from it.
  fuzz::PutProgramFile("cfg/images.cfg",
                       "[images]\nsheet=images/sheet.bmp,4,1,perpixel\none=images/one.bmp\n"
                       "rows=images/sheet.bmp,2,2\n");
  ConfigFile::TurnEncryption(false);
  ConfigFile::LoadGlobals();
  new ImageResources(u"cfg/images.cfg", u"images", true);
  g_manager = new FakeCastManager();
  g_canvas = new Canvas(800, 600, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Bits 0 and 1 of the first byte give the variant, bit 2 turns painting on, and the script
  // starts at the second byte. A first byte of 6 means variant 2 with painting; a one-byte input
  // is an empty script.
  const int variant = data[0] & 3;
  const bool paint = (data[0] & 4) != 0;
  fuzz::PutProgramFile("cfg/animations/f.cfg",
                       std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  Listener listener;
  uint32_t now = 1000;
  g_manager->curTime = now;
  auto cast = std::make_unique<Cast>(g_manager, nullptr);
  CastMember::SetDefaultCast(cast.get());
  auto* member = new CastMemberImage(u"cfg/animations/f.cfg", nullptr, &listener, &listener);
  member->StartAnimation(variant, false);
  // The clock steps 16 ms a frame, from 1000 to 5800, and painting, when on, happens on frames 0,
  // 50 and so on up to 250.
  for (int frame = 0; frame < 300; ++frame) {
    now += 16;
    g_manager->curTime = now;
    cast->Animate(now, false, 60);
    if (paint && frame % 50 == 0) cast->Paint(g_canvas, true, -100000, 100000);
    cast->EndAnimationCycle();
  }
  cast->DestroyCastMembers(nullptr);
  // The static default must be cleared before the cast is freed, or it would point to a dead
  // object. The kept members go last, once the cast is gone.
  CastMember::SetDefaultCast(nullptr);
  cast.reset();
  for (CastMember* m : listener.kept) delete m;
  return 0;
}
