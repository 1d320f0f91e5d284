// The text rules of the main menu.
#include "framework/appscript/MenuTextRules.h"

namespace menutext {

namespace {

// Cuts fields out of "*"-separated payloads and player names out of paths by position arithmetic.
// The payload readers find the end of a marker, then step from star to star and take the text
// between. A failed search gives npos, which the helpers pass along, so one missing star leaves
// the later fields empty.
constexpr WString::size_type npos = WString::npos;

// The text strictly between two positions; empty unless both exist in order.
WString Field(const WString& text, WString::size_type from, WString::size_type to) {
  if (from == npos || to == npos || to <= from) return WString();
  return text.substr(from + 1, to - from - 1);
}

WString::size_type NextStar(const WString& text, WString::size_type after) {
  // Without the test npos + 1 would wrap to 0 and find the payload's first star again.
  return after == npos ? npos : text.find(u'*', after + 1);
}

// The position of the "*" that ends the marker, or npos without it.
WString::size_type MarkerEnd(const WString& text, const WString& marker) {
  const WString::size_type at = text.find(marker);
  // "news*" found at 0 gives 0 + 5 - 1 = 4, the index of its star.
  return at == npos ? npos : at + marker.size() - 1;
}

}  // namespace

WString NewsText(const WString& payload) {
  const WString::size_type p = MarkerEnd(payload, u"news*");
  if (p == npos) return WString();
  const WString::size_type q = NextStar(payload, p);
  return q == npos ? payload.substr(p + 1) : Field(payload, p, q);
}

Offer ParseOffer(const WString& payload) {
  Offer offer;
  offer.required = payload.find(u"oof*") != npos;
  offer.update = offer.required || payload.find(u"ood*") != npos;
  WString::size_type p1 = npos;
  if (offer.required) {
    p1 = MarkerEnd(payload, u"oof*");
  } else if (offer.update) {
    p1 = MarkerEnd(payload, u"ood*");
  } else {
    p1 = MarkerEnd(payload, u"promo*");
    if (p1 == npos) p1 = payload.find(u'*');
  }
  const WString::size_type p2 = NextStar(payload, p1);
  const WString::size_type p3 = NextStar(payload, p2);
  // "ood*a*b*" has stars at 3, 5 and 7: link "a", text "b". "promo*a*b*" reads the other way
  // round.
  if (offer.update) {
    offer.link = Field(payload, p1, p2);
    offer.text = Field(payload, p2, p3);
  } else {
    offer.text = Field(payload, p1, p2);
    offer.link = Field(payload, p2, p3);
  }
  return offer;
}

SavedGameName ParseSavedGamePath(const WString& path) {
  SavedGameName result;
  if (path.empty()) return result;
  const WString::size_type slash = path.find_last_of(u"\\/");
  const WString file = slash == npos ? path : path.substr(slash + 1);
  // The last brackets count: "A(b)(c).sav" gives the name "A(b)" and the tag "c".
  const WString::size_type l = file.rfind(u'(');
  const WString::size_type r = file.rfind(u')');
  WString name;
  if (l != npos || r != npos) {
    if (l == npos || r == npos || r < l) return result;
    name = file.substr(0, l);
    // The blank before "(" belongs to neither part.
    if (!name.empty() && name.back() == u' ') name.pop_back();
    result.tag = file.substr(l + 1, r - l - 1);
  } else {
    name = file.substr(0, file.find(u'.'));
  }
  // A name such as " (Park).sav" is empty, so its tag is dropped too.
  if (name.empty()) {
    result.tag.clear();
    return result;
  }
  result.name = name;
  result.valid = true;
  return result;
}

WString PlayerLine(const WString& welcome, const WString& player, int placement) {
  if (player.empty()) return welcome;
  return placement != 0 ? welcome + u" " + player : player + u" " + welcome;
}

}  // namespace menutext
