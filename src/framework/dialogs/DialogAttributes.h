// The shared look of dialogs: fonts, pixel format, six images, five colours, border width and text shadow.
#ifndef FRAMEWORK_DIALOGS_DIALOGATTRIBUTES_H
#define FRAMEWORK_DIALOGS_DIALOGATTRIBUTES_H

#include <SDL.h>

#include <memory>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/media/Image.h"

class Font;

// Made and kept by whoever builds the dialogs; a dialog only points to it
// and must not outlive it. The fonts and the pixel format are the caller's.
// Images given as pointers stay the caller's; images made from names belong
// to the attributes and are deleted exactly once: when a later InitImages or
// InitBackImage replaces them, or with the attributes. Main thread only.
class DialogAttributes : public Debug {
 public:
  DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format);
  ~DialogAttributes() override;
  DialogAttributes(const DialogAttributes&) = delete;
  DialogAttributes& operator=(const DialogAttributes&) = delete;

  // Deletes the images the attributes own (those made from names) and
  // forgets every image.
  virtual void DestroyImages();
  // Releases owned images first; the six images stay the caller's.
  virtual void InitImages(Image* back, Image* ok, Image* cancel, Image* radio, Image* checkBox,
                          Image* icon);
  // Releases owned images first; each name becomes a new image (an empty
  // name none) that the attributes own.
  virtual void InitImages(const WString& back, const WString& ok, const WString& cancel,
                          const WString& radio, const WString& checkBox, const WString& icon);
  virtual void InitBackImage(Image* back);
  virtual void InitBackImage(const WString& back);
  virtual void InitColors(const Color& c1, const Color& c2, const Color& c3, const Color& c4,
                          const Color& c5);
  virtual void InitOtherAttributes(int borderWidth, int textShadowDepth);
  // Null for an empty name, else a new image of the file.
  virtual std::unique_ptr<Image> NewImage(const WString& name);

  Font* GetTextFont() const { return textFont_; }
  Font* GetTitleFont() const { return titleFont_; }
  SDL_PixelFormat* GetPixelFormat() const { return format_; }
  Image* GetBackImage() const { return back_; }
  Image* GetOKImage() const { return ok_; }
  Image* GetCancelImage() const { return cancel_; }
  Image* GetRadioImage() const { return radio_; }
  Image* GetCheckBoxImage() const { return checkBox_; }
  Image* GetIconImage() const { return icon_; }
  // Text, text shadow, outer border, inner border and a fifth colour that
  // dialogs do not take.
  const Color& GetColor(int n) const;
  int GetBorderWidth() const { return borderWidth_; }
  int GetTextShadowDepth() const { return textShadowDepth_; }
  // Some of the five button and icon images, or the back image, were made
  // from names and belong to the attributes.
  bool OwnsImages() const { return ownOk_ || ownCancel_ || ownRadio_ || ownCheckBox_ || ownIcon_; }
  bool OwnsBackImage() const { return ownBack_ != nullptr; }

 private:
  // Deletes the owned images (the back image when owned) and forgets every
  // image.
  void ReleaseOwnedImages();
  void ReleaseOwnedBackImage();

  // Borrowed: the caller's fonts and format.
  Font* textFont_;
  Font* titleFont_;
  SDL_PixelFormat* format_;
  // The images given out: the caller's, or the attributes' own below.
  Image* back_ = nullptr;
  Image* ok_ = nullptr;
  Image* cancel_ = nullptr;
  Image* radio_ = nullptr;
  Image* checkBox_ = nullptr;
  Image* icon_ = nullptr;
  // The images made from names.
  std::unique_ptr<Image> ownBack_;
  std::unique_ptr<Image> ownOk_;
  std::unique_ptr<Image> ownCancel_;
  std::unique_ptr<Image> ownRadio_;
  std::unique_ptr<Image> ownCheckBox_;
  std::unique_ptr<Image> ownIcon_;
  Color colors_[5] = {Color(255, 255, 255), Color(0, 0, 0), Color(255, 255, 255), Color(0, 0, 0),
                      Color(0, 0, 0)};
  int borderWidth_ = 1;
  int textShadowDepth_ = 0;
};

#endif  // FRAMEWORK_DIALOGS_DIALOGATTRIBUTES_H
