// Fuzz target of the image cache: "cfg/images.cfg" declarations from the input over small generated pictures, loaded, viewed, cut and purged.
#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"

namespace {

// Fills each pixel row with its own colour. The 8-bit surface is made without masks, so
// SDL_MapRGBA returns the index of the nearest palette entry there instead of a packed colour.
void WritePicture(const std::string& rel, int w, int h, int bpp) {
  std::filesystem::create_directories((fuzz::Program() / rel).parent_path());
  SDL_Surface* s =
      bpp == 32 ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
      : bpp == 24 ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0)
                  : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  for (int y = 0; y < h; ++y) {
    SDL_Rect r{0, static_cast<Sint16>(y), static_cast<Uint16>(w), 1};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, static_cast<Uint8>(y * 30), 90, 200,
                                    static_cast<Uint8>(255 - y * 20)));
  }
  SDL_SaveBMP(s, (fuzz::Program() / rel).string().c_str());
  SDL_FreeSurface(s);
}

// Every view and cut a member or a dialog makes of a sheet.
void UseSheet(ImageResource* sheet, Canvas* target, int pick) {
  // Callers pass lookup results straight in, so a name without a sheet ends here.
  if (!sheet) return;
  // A count of zero or less becomes 1, which keeps the remainders below from dividing by zero.
  const int columns = sheet->GetNumFrames() > 0 ? sheet->GetNumFrames() : 1;
  const int rows = sheet->GetNumRows() > 0 ? sheet->GetNumRows() : 1;
  // With pick 13 on a sheet of 4 columns and 2 rows this is column 1, row 1; bit 1 is clear and
  // bit 2 set, so only the vertical mirror is on.
  Image view(sheet, pick % columns, pick % rows, (pick & 1) != 0);
  view.MirrorHorizontal((pick & 2) != 0);
  view.MirrorVertical((pick & 4) != 0);
  for (int i = 0; i < 6; ++i) {
    view.NextFrame();
    // x runs from -10 to 29 and y from -5 to 10, so some copies start left of or above the target
    // and need clipping.
    view.Blit(target, pick % 40 - 10, i * 3 - 5);
  }
  view.PrevFrame();
  // Deliberately not reduced to the sheet's size: large and negative frame numbers go in as they
  // are.
  view.SetFrame(pick, -pick);
  view.SetAlpha(pick % 256);
  view.RawBlit(target, 1, 1);
  for (int mode = 0; mode < 3; ++mode) {
    Canvas* frame = sheet->GetNewFrame(pick % columns, pick % rows, mode, (pick & 2) != 0,
                                       (pick & 4) != 0, pick % 256);
    // The call may hand back the sheet itself, which is not this function's to delete; another
    // canvas is owned here and must be freed.
    if (frame && frame != sheet) delete frame;
  }
  int c = pick, r = pick / 3;
  sheet->GetThisFrame(c, r);
}

// Made once and drawn on by every input, without being cleared in between.
Canvas* g_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("images");
  // The cache and the members wait 1 ms here and there: a fake clock takes
  // those waits without sleeping.
  static FakeTickSource clock;
  ticks::SetSource(&clock);
  SDL_Init(SDL_INIT_VIDEO);
  WritePicture("images/a.bmp", 8, 2, 32);
  WritePicture("images/b.bmp", 6, 6, 24);
  WritePicture("images/c.bmp", 5, 3, 8);
  WritePicture("images/dot.bmp", 1, 1, 32);
  ConfigFile::TurnEncryption(false);
  g_target = new Canvas(64, 48, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // One byte steers everything: bit 3 selects the frame setter here, while UseSheet takes the
  // mirrors, position and alpha from the same value.
  const int pick = data[0];
  ImageResource::SetUseNewSetFrame((pick & 8) != 0);
  fuzz::PutProgramFile("cfg/images.cfg",
                       std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  {
    // Built after the file is written and destroyed at the closing brace, so each input gets a
    // cache of its own.
    ImageResources cache(u"cfg/images.cfg", u"images", true);
    std::set<WString> sections;
    for (const WString& s : cache.GetAssetList()->GetSectionsThatStartWith(WString())) {
      sections.insert(s);
    }
    // Added even when the input declares no such section, so at least one Load and Purge always
    // run.
    sections.insert(u"images");
    for (const WString& section : sections) {
      ImageResources::Load(section);
      std::list<WString> keys = cache.GetAssetList()->GetKeysInSection(section);
      // An empty key and one that is normally undeclared join the list to exercise failed lookups.
      keys.push_back(WString());
      keys.push_back(u"missing");
      for (const WString& key : keys) {
        UseSheet(ImageResources::Get(key), g_target, pick);
        ImageResources::Lock(key);
        ImageResources::Unlock(key);
        // One Unlock more than there were Locks, so the unbalanced call is exercised too.
        ImageResources::Unlock(key);
      }
      // Here pick is one higher, which flips bit 0 and shifts the frame; 255 becomes 256, giving
      // alpha 0 and no mirrors.
      for (const WString& key : keys) {
        // The sheet handed back stays valid after its own section's purge.
        UseSheet(ImageResources::LoadOne(section, key), g_target, pick + 1);
      }
      ImageResources::Purge(section);
    }
    ImageResources::DebugDump();
  }
  return 0;
}
