// Blended rendering of 16-bit text with an extra spacing in pixels between characters.
#ifndef FRAMEWORK_MEDIA_TEXTRENDER_H
#define FRAMEWORK_MEDIA_TEXTRENDER_H

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/core/WString.h"

namespace textrender {

// A new 32-bit surface with per-pixel alpha (SDL_ttf's blended masks), owned
// by the caller, or null on failure (no font, empty text, SDL_ttf error).
// Each character after the first is placed spacing pixels further right than
// in SDL_ttf's own rendering, so the surface is (characters - 1) * spacing
// wider than TTF_SizeUNICODE reports; spacing 0 is exactly SDL_ttf's
// TTF_RenderUNICODE_Blended. Takes the SDL_ttf lock. Any thread.
SDL_Surface* RenderBlended(TTF_Font* font, const WString& text, SDL_Color colour, int spacing);

// The composition from single glyphs that RenderBlended uses for a spacing
// other than 0; with spacing 0 it reproduces the stock rendering of text
// without underline. Exposed for tests.
SDL_Surface* ComposeBlended(TTF_Font* font, const WString& text, SDL_Color colour, int spacing);

}  // namespace textrender

#endif  // FRAMEWORK_MEDIA_TEXTRENDER_H
