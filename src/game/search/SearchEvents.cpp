// The C rule for numbers in event texts.
#include "game/search/SearchEvents.h"

namespace searchevents {

// Reads an integer from event text by skipping white space, taking one optional sign and gathering
// digits in a wider type, then clamps the result to the int range.
int WideToInt(const WString& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long v = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Stops growing once past the int range, so a long run of digits cannot overflow the long
    // long.
    if (v <= 2147483648LL) v = v * 10 + (text[i] - u'0');
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace searchevents
