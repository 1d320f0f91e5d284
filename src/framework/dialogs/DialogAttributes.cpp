// The shared look of dialogs: fonts, pixel format, six images, five colours, border width and text shadow.
#include "framework/dialogs/DialogAttributes.h"

#include "framework/media/Image.h"

DialogAttributes::DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format)
    : Debug(u"Dialog Attributes"), textFont_(textFont), titleFont_(titleFont), format_(format) {}

DialogAttributes::~DialogAttributes() { DestroyImages(); }

void DialogAttributes::ReleaseOwnedBackImage() {
  if (backOwned_) delete back_;
  back_ = nullptr;
  backOwned_ = false;
}

void DialogAttributes::ReleaseOwnedImages() {
  ReleaseOwnedBackImage();
  if (ownsImages_) {
    delete ok_;
    delete cancel_;
    delete radio_;
    delete checkBox_;
    delete icon_;
  }
  ok_ = cancel_ = radio_ = checkBox_ = icon_ = nullptr;
  ownsImages_ = false;
  ownsBackImage_ = false;
}

void DialogAttributes::DestroyImages() { ReleaseOwnedImages(); }

void DialogAttributes::InitImages(Image* back, Image* ok, Image* cancel, Image* radio,
                                  Image* checkBox, Image* icon) {
  ReleaseOwnedImages();
  back_ = back;
  ok_ = ok;
  cancel_ = cancel;
  radio_ = radio;
  checkBox_ = checkBox;
  icon_ = icon;
}

void DialogAttributes::InitImages(const WString& back, const WString& ok, const WString& cancel,
                                  const WString& radio, const WString& checkBox,
                                  const WString& icon) {
  ReleaseOwnedImages();
  back_ = NewImage(back);
  ok_ = NewImage(ok);
  cancel_ = NewImage(cancel);
  radio_ = NewImage(radio);
  checkBox_ = NewImage(checkBox);
  icon_ = NewImage(icon);
  ownsImages_ = true;
  backOwned_ = true;
}

void DialogAttributes::InitBackImage(Image* back) {
  ReleaseOwnedBackImage();
  back_ = back;
  ownsBackImage_ = false;
}

void DialogAttributes::InitBackImage(const WString& back) {
  ReleaseOwnedBackImage();
  back_ = NewImage(back);
  ownsBackImage_ = true;
  backOwned_ = true;
}

void DialogAttributes::InitColors(const Color& c1, const Color& c2, const Color& c3,
                                  const Color& c4, const Color& c5) {
  colors_[0] = c1;
  colors_[1] = c2;
  colors_[2] = c3;
  colors_[3] = c4;
  colors_[4] = c5;
}

void DialogAttributes::InitOtherAttributes(int borderWidth, int textShadowDepth) {
  borderWidth_ = borderWidth;
  textShadowDepth_ = textShadowDepth;
}

Image* DialogAttributes::NewImage(const WString& name) {
  if (name.empty()) return nullptr;
  return new Image(name, static_cast<SDL_PixelFormat*>(nullptr));
}

const Color& DialogAttributes::GetColor(int n) const {
  if (n < 1 || n > 5) n = 1;
  return colors_[n - 1];
}
