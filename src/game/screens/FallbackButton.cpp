// The buttons a data-built dialog is given when its file leaves them out.
#include "game/screens/FallbackButton.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/TextRender.h"

namespace fallbackbutton {

namespace {

constexpr int kPadX = 16, kPadY = 6, kGap = 12, kBottom = 14;
// A dialog button is a strip of four looks side by side.
constexpr int kLooks = 4;
const Color kEdge(20, 60, 20, 255);
const Color kFill[kLooks] = {Color(50, 140, 60, 255), Color(70, 170, 80, 255),
                             Color(35, 110, 45, 255), Color(110, 120, 110, 255)};

// A button's strip: the label on its box in the four looks of a dialog
// button (at rest, under the pointer, pressed, inactive). Null without a
// font or a surface.
std::unique_ptr<Image> Picture(Font* font, const WString& label) {
  if (font == nullptr || font->GetFont() == nullptr) return nullptr;
  SDL_Surface* text = textrender::RenderBlended(font->GetFont(), label, SDL_Color{255, 255, 255, 0}, 0);
  if (text == nullptr) return nullptr;
  const int w = text->w + 2 * kPadX, h = text->h + 2 * kPadY;
  auto canvas = std::make_unique<Canvas>(w * kLooks, h, Canvas::PerPixelFormat());
  SDL_Surface* strip = canvas->GetSurface();
  if (strip == nullptr) {
    SDL_FreeSurface(text);
    return nullptr;
  }
  // Opaque boxes (their alpha written too), the label blended over them.
  auto fill = [strip](int x, int y, int fw, int fh, const Color& c) {
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(fw),
               static_cast<Uint16>(fh)};
    SDL_FillRect(strip, &r, SDL_MapRGBA(strip->format, c.GetR(), c.GetG(), c.GetB(), 255));
  };
  fill(0, 0, w * kLooks, h, kEdge);
  for (int look = 0; look < kLooks; ++look) {
    fill(look * w + 2, 2, w - 4, h - 4, kFill[look]);
    canvas->Blit(text, look * w + kPadX, kPadY + (look == 2 ? 1 : 0));
  }
  SDL_FreeSurface(text);
  return std::make_unique<Image>(std::move(canvas));
}

}  // namespace

DialogItem* AddIfMissing(CastMemberDialogResizable* dialog, Font* font, int id, int exit,
                         const WString& label, int slot, int slots, const WString& where) {
  if (dialog == nullptr || dialog->GetItemByID(id) != nullptr) return nullptr;
  std::unique_ptr<Image> image = Picture(font, label);
  if (image == nullptr) {
    dialog->DebugVar2(LogError,
                      u"%s: the dialog has no button %d, and none can be drawn without a font",
                      where, id);
    return nullptr;
  }
  const int w = image->GetW() / kLooks, h = image->GetH();
  const int count = std::max(1, slots);
  const int row = count * w + (count - 1) * kGap;
  // Along the bottom of the dialog's box, as Init made it.
  Image* box = dialog->GetBoxImage();
  const int boxW = box != nullptr ? box->GetW() : dialog->GetW();
  const int boxH = box != nullptr ? box->GetH() : dialog->GetH();
  const int x = std::max(0, (boxW - row) / 2) + slot * (w + kGap);
  const int y = std::max(0, boxH - h - kBottom);
  DialogItem* item = dialog->AddButton(image.get(), x, y, id, exit);
  if (item == nullptr) return nullptr;
  item->SetImage(std::move(image));
  dialog->DebugVar2(LogError, u"%s: the dialog has no button %d; a \"%s\" button is added", where,
                    id, label);
  dialog->RepaintAll(nullptr);
  return item;
}

}  // namespace fallbackbutton
