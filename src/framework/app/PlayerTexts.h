// The current player's texts and the rating titles the application object keeps for the menus.
#ifndef FRAMEWORK_APP_PLAYERTEXTS_H
#define FRAMEWORK_APP_PLAYERTEXTS_H

#include <vector>

#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

// A plain value: the chosen player's file name, name, bare name, location
// and rating, and the list of rating titles with the rating range of each
// (which the menu configuration fills). Main thread only.
class PlayerTexts {
 public:
  void SetNames(const WString& fileName, const WString& name, const WString& nameOnly);
  const WString& FileName() const { return fileName_; }
  const WString& Name() const { return name_; }
  const WString& NameOnly() const { return nameOnly_; }
  const WString& Location() const { return location_; }
  void SetLocation(const WString& location) { location_ = location; }
  int Rating() const { return rating_; }
  void SetRating(int rating) { rating_ = rating; }

  // Appends a title with its range [x, y).
  void AddTitle(const WString& title, FrPoint range);
  // Replaces both lists (pairs up to the shorter list's length).
  void SetTitles(const std::vector<WString>& titles, const std::vector<FrPoint>& ranges);
  // The index of the first title whose range holds the rating, plus offset
  // (offset - 1 when none holds it).
  int TitleIndex(int rating, int offset) const;
  // The title or range at TitleIndex; "" or (-1, -1) outside the list.
  WString Title(int rating, int offset) const;
  FrPoint TitleRange(int rating, int offset) const;
  // Replaces the title at TitleIndex(rating, 0) or the range at index; out
  // of the list nothing changes.
  void SetTitle(int rating, const WString& text);
  void SetTitleRange(int index, FrPoint range);

 private:
  WString fileName_, name_, nameOnly_, location_;
  int rating_ = 1500;
  std::vector<WString> titles_;
  std::vector<FrPoint> ranges_;
};

#endif  // FRAMEWORK_APP_PLAYERTEXTS_H
