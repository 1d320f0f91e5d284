// The current player's texts and the rating-title list.
#include "framework/app/PlayerTexts.h"

#include <algorithm>
#include <cstddef>

// Keeps the player's names and two parallel lists, where the range at an index belongs to the
// title at the same index. The rating lookups go through TitleIndex and check the index it gives,
// so a rating outside the ranges is an ordinary case. Both lists grow together or are cut to a
// common length, so an index valid for one is valid for the other.
void PlayerTexts::SetNames(const WString& fileName, const WString& name, const WString& nameOnly) {
  fileName_ = fileName;
  name_ = name;
  nameOnly_ = nameOnly;
}

void PlayerTexts::AddTitle(const WString& title, FrPoint range) {
  titles_.push_back(title);
  ranges_.push_back(range);
}

void PlayerTexts::SetTitles(const std::vector<WString>& titles,
                            const std::vector<FrPoint>& ranges) {
  const size_t n = std::min(titles.size(), ranges.size());
  titles_.assign(titles.begin(), titles.begin() + static_cast<std::ptrdiff_t>(n));
  ranges_.assign(ranges.begin(), ranges.begin() + static_cast<std::ptrdiff_t>(n));
}

int PlayerTexts::TitleIndex(int rating, int offset) const {
  int found = -1;
  for (size_t i = 0; i < ranges_.size(); ++i) {
    // The upper end is excluded: with ranges [0, 1200) and [1200, 1400), rating 1200 gives index
    // 1, and an offset of -1 makes that 0.
    if (rating >= ranges_[i].x && rating < ranges_[i].y) {
      found = static_cast<int>(i);
      break;
    }
  }
  return found + offset;
}

WString PlayerTexts::Title(int rating, int offset) const {
  const int index = TitleIndex(rating, offset);
  if (index < 0 || index >= static_cast<int>(titles_.size())) return u"";
  return titles_[index];
}

FrPoint PlayerTexts::TitleRange(int rating, int offset) const {
  const int index = TitleIndex(rating, offset);
  if (index < 0 || index >= static_cast<int>(ranges_.size())) return FrPoint(-1, -1);
  return ranges_[index];
}

void PlayerTexts::SetTitle(int rating, const WString& text) {
  const int index = TitleIndex(rating, 0);
  if (index >= 0 && index < static_cast<int>(titles_.size())) titles_[index] = text;
}

void PlayerTexts::SetTitleRange(int index, FrPoint range) {
  if (index >= 0 && index < static_cast<int>(ranges_.size())) ranges_[index] = range;
}
