// An image view over a borrowed canvas that counts its own deletion, for ownership tests.
#ifndef TESTS_SUPPORT_COUNTEDIMAGE_H
#define TESTS_SUPPORT_COUNTEDIMAGE_H

#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

// The canvas stays the caller's; *deletions goes up by one when the view is deleted.
class CountedImage : public Image {
 public:
  CountedImage(Canvas* canvas, int* deletions) : Image(canvas), deletions_(deletions) {}
  ~CountedImage() override { ++*deletions_; }

 private:
  int* deletions_;
};

#endif  // TESTS_SUPPORT_COUNTEDIMAGE_H
