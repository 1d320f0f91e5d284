// The shared look of dialogs: fonts, pixel format, six images, five colours, border width and text shadow.
#include "framework/dialogs/DialogAttributes.h"

#include "framework/media/Image.h"

DialogAttributes::DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format)
    : Debug(u"Dialog Attributes"), textFont_(textFont), titleFont_(titleFont), format_(format) {}

DialogAttributes::~DialogAttributes() { DestroyImages(); }

// Each image has two members: back_ is the pointer in use, and ownBack_ holds the image only when
// it was loaded here by name. An image passed in as a pointer is therefore forgotten, not deleted.
void DialogAttributes::ReleaseOwnedBackImage() {
  back_ = nullptr;
  ownBack_.reset();
}

void DialogAttributes::ReleaseOwnedImages() {
  ReleaseOwnedBackImage();
  ok_ = cancel_ = radio_ = checkBox_ = icon_ = nullptr;
  ownOk_.reset();
  ownCancel_.reset();
  ownRadio_.reset();
  ownCheckBox_.reset();
  ownIcon_.reset();
}

void DialogAttributes::DestroyImages() { ReleaseOwnedImages(); }

// The images stay the caller's and must outlive their use here. Do not pass one that this object
// loaded itself, since the release below frees it before it is stored.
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
  // Frees the earlier images before loading, so pointers to them taken earlier are no longer
  // valid.
  ReleaseOwnedImages();
  ownBack_ = NewImage(back);
  ownOk_ = NewImage(ok);
  ownCancel_ = NewImage(cancel);
  ownRadio_ = NewImage(radio);
  ownCheckBox_ = NewImage(checkBox);
  ownIcon_ = NewImage(icon);
  // The plain pointers are set from the owners; an empty name leaves both null.
  back_ = ownBack_.get();
  ok_ = ownOk_.get();
  cancel_ = ownCancel_.get();
  radio_ = ownRadio_.get();
  checkBox_ = ownCheckBox_.get();
  icon_ = ownIcon_.get();
}

// Replaces only the background; the other five images stay.
void DialogAttributes::InitBackImage(Image* back) {
  ReleaseOwnedBackImage();
  back_ = back;
}

void DialogAttributes::InitBackImage(const WString& back) {
  ReleaseOwnedBackImage();
  ownBack_ = NewImage(back);
  back_ = ownBack_.get();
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

// The typed null selects the constructor that takes a pixel format; the stored format_ is not used
// for loading.
std::unique_ptr<Image> DialogAttributes::NewImage(const WString& name) {
  if (name.empty()) return nullptr;
  return std::make_unique<Image>(name, static_cast<SDL_PixelFormat*>(nullptr));
}

// Colours count from 1, so 5 gives colors_[4]; 0 or 6 falls back to the first colour.
const Color& DialogAttributes::GetColor(int n) const {
  if (n < 1 || n > 5) n = 1;
  return colors_[n - 1];
}
