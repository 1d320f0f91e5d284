// What dialogs and their items read of the application object.
#ifndef FRAMEWORK_DIALOGS_DIALOGFRAMEWORKSERVICES_H
#define FRAMEWORK_DIALOGS_DIALOGFRAMEWORKSERVICES_H

#include <cstdint>
#include <vector>

#include "framework/cast/FrameworkServices.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class ConfigFile;
class Font;

// The application object implements this interface next to the frame
// services. Every operation has the default of an application without theme,
// fonts, titles or script settings, so that dialogs work (and tests run)
// without one. Nothing returned is owned by the caller. Main thread only.
class DialogFrameworkServices : public FrameworkServices {
 public:
  // The application object when it offers these services, else null (take
  // the defaults).
  static DialogFrameworkServices* App();

  // The theme configuration, parent of the menu and dialog configurations.
  virtual ConfigFile* GetThemeConfig() { return nullptr; }
  // Framework font 1..9, null when not made.
  virtual Font* GetFrameworkFont(int /*number*/) const { return nullptr; }
  // The default font file of dialogs and texts, and the default sizes.
  virtual WString GetDefaultFontName() { return WString(); }
  virtual int GetDefaultFontSize() const { return 16; }
  virtual int GetDefaultSmallFontSize() const { return 12; }
  virtual int GetDefaultDialogSize() const { return 16; }
  // The rating-title lists that the menu configuration fills.
  virtual int GetTitleIndexWithRating(int /*rating*/, int /*offset*/) { return 0; }
  virtual WString GetPlayerTitle(int /*rating*/, int /*offset*/) { return WString(); }
  virtual FrPoint GetPlayerTitleRange(int /*rating*/, int /*offset*/) { return FrPoint(); }
  // Replaces the rating titles and their ranges (the lists stay of one
  // length: the shorter one counts).
  virtual void SetRatingTitles(const std::vector<WString>& /*titles*/,
                               const std::vector<FrPoint>& /*ranges*/) {}
  // The main animation manager's clock in ms (0 without one).
  virtual uint32_t GetMainManagerTime() { return 0; }
  // The application script's multi-line text settings: text boxes split
  // their paragraphs into single characters while the split is on, and keep
  // the characters of the end text on a line even when they overflow it.
  virtual int GetMultilineSplit() { return 0; }
  virtual WString GetMultilineEnd() { return WString(); }
};

#endif  // FRAMEWORK_DIALOGS_DIALOGFRAMEWORKSERVICES_H
