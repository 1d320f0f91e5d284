// The spacing text renderer: stock SDL_ttf output at spacing 0, a composition of blended glyphs otherwise.
#include "framework/media/TextRender.h"

#include <algorithm>
#include <vector>

#include "framework/media/TtfLock.h"

namespace textrender {
namespace {

// SDL_ttf's blended output format.
constexpr Uint32 kRMask = 0x00FF0000, kGMask = 0x0000FF00, kBMask = 0x000000FF, kAMask = 0xFF000000;

std::vector<Uint16> Terminated(const WString& text) {
  std::vector<Uint16> units(text.begin(), text.end());
  units.push_back(0);
  return units;
}

}  // namespace

SDL_Surface* RenderBlended(TTF_Font* font, const WString& text, SDL_Color colour, int spacing) {
  if (!font || text.empty()) return nullptr;
  if (spacing == 0 || text.size() == 1) {
    ttf::Guard hold(ttf::Lock());
    const std::vector<Uint16> units = Terminated(text);
    return TTF_RenderUNICODE_Blended(font, units.data(), colour);
  }
  return ComposeBlended(font, text, colour, spacing);
}

// The layout follows SDL_ttf's own: the pen starts at 0 (moved right by the
// first glyph's negative left bearing), moves by each glyph's advance and by
// the kerning of each pair; each glyph's bitmap stands at pen + left bearing.
// A glyph is taken from SDL_ttf's rendering of that character alone, where it
// stands at max(left bearing, 0); so it is pasted at pen + min(bearing, 0),
// plus spacing for every character before it. Overlapping glyphs combine
// their coverage with OR, as SDL_ttf does.
SDL_Surface* ComposeBlended(TTF_Font* font, const WString& text, SDL_Color colour, int spacing) {
  if (!font || text.empty()) return nullptr;
  ttf::Guard hold(ttf::Lock());
  const std::vector<Uint16> units = Terminated(text);
  int stockW = 0, stockH = 0;
  if (TTF_SizeUNICODE(font, units.data(), &stockW, &stockH) != 0) return nullptr;
  const int count = static_cast<int>(text.size());
  const long long wide = static_cast<long long>(stockW) + static_cast<long long>(count - 1) * spacing;
  const int width = static_cast<int>(std::clamp<long long>(wide, 1, 32767));
  const int height = std::max(stockH, 1);

  SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, kRMask, kGMask, kBMask, kAMask);
  if (!out) return nullptr;
  const Uint32 pixel = (static_cast<Uint32>(colour.r) << 16) | (static_cast<Uint32>(colour.g) << 8) | colour.b;
  SDL_FillRect(out, nullptr, pixel);  // the colour everywhere, coverage 0

  const bool kerning = TTF_GetFontKerning(font) != 0;
  int pen = 0;
  int previous = 0;
  for (int i = 0; i < count; ++i) {
    const Uint16 ch = units[static_cast<size_t>(i)];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    const int index = TTF_GlyphIsProvided(font, ch);
    if (kerning && previous && index) pen += TTF_GetFontKerningSize(font, previous, index);
    previous = index;
    if (i == 0 && minx < 0) pen -= minx;

    const Uint16 single[2] = {ch, 0};
    SDL_Surface* glyph = TTF_RenderUNICODE_Blended(font, single, colour);
    if (glyph) {
      const int dx = pen + std::min(minx, 0) + i * spacing;
      const int rows = std::min(glyph->h, out->h);
      for (int y = 0; y < rows; ++y) {
        const Uint32* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph->pixels) + y * glyph->pitch);
        Uint32* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < glyph->w; ++x) {
          const int tx = dx + x;
          if (tx < 0 || tx >= out->w) continue;
          dst[tx] |= src[x] & kAMask;
        }
      }
      SDL_FreeSurface(glyph);
    }
    pen += advance;
  }
  return out;
}

}  // namespace textrender
