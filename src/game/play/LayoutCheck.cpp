// The scripted player's check of what a screen shows: the members and dialog items in paint order, each text's letters tested against what is painted after it, and each text picture's colour against the window round it.
#include "game/play/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <set>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberAnimationManager.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/cast/AnimationManager.h"
#include "framework/core/StringUtils.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/TextSurface.h"

namespace layoutcheck {
namespace {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Meets(const Box& o) const {
    return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() &&
           o.y < Bottom();
  }
  bool Inside(const Box& o) const {
    return x >= o.x && y >= o.y && Right() <= o.Right() && Bottom() <= o.Bottom();
  }
};

// What is painted, in paint order, on the window's coordinates: a member
// (drawn at its cast's place plus the offset) or a dialog item.
struct Layer {
  enum Kind { kText, kPicture, kDialog } kind = kPicture;
  CastMember* member = nullptr;   // the member, or the item's dialog
  DialogItem* item = nullptr;
  int ox = 0, oy = 0;             // the member's cast to the window
  Box box;                        // on the window
  Box within;                     // where a text must stay (the window or its dialog)
  std::string name;
  bool moving = false;            // on its way (see Walk::MarkMoving)
  std::string lone;               // a paragraph's last word, alone on its line
};

std::string Utf8(const WString& s) { return wstr::ToUtf8(s); }

std::string Describe(const Box& b) {
  return "(" + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
         std::to_string(b.h) + ")";
}

// The word a paragraph leaves alone on its last line, after a line of
// several words; "" when it leaves none.
std::string LoneWord(const WString& line, const WString& before) {
  const WString last = StringUtils::Trim(line);
  if (last.empty() || last.find(u' ') != WString::npos) return "";
  return StringUtils::Trim(before).find(u' ') != WString::npos ? wstr::ToUtf8(last) : "";
}

// The same for the paragraphs of a text box.
std::string LoneWordOfTextBox(DialogItem* box) {
  for (int i = 1; i < box->GetLineCount(); ++i) {
    if (!box->EndsParagraph(i) || box->EndsParagraph(i - 1)) continue;
    const std::string lone = LoneWord(box->GetLineText(i), box->GetLineText(i - 1));
    if (!lone.empty()) return lone;
  }
  return "";
}

// A resizable dialog's text line that ends a paragraph on one word after
// a line of the same paragraph: that word, else "".
std::string LoneLineOfDialog(CastMemberDialogResizable* dialog, DialogItem* line) {
  for (int i = 1; i < dialog->GetTextItemCount(); ++i) {
    if (dialog->GetTextItem(i) != line) continue;
    DialogItem* before = dialog->GetTextItem(i - 1);
    return dialog->EndsParagraph(before) ? "" : LoneWord(line->GetText(), before->GetText());
  }
  return "";
}

bool IsTextItem(DialogItem* item) {
  const int kind = item->GetType();
  return kind == kItemText || kind == kItemClickableText || kind == kItemTextBox;
}

// The letters' box of a dialog's text item, on the window.
Box ItemTextBox(DialogItem* item) {
  Box b;
  b.x = item->GetScreenX();
  b.y = item->GetScreenY();
  if (item->GetType() == kItemTextBox) {
    b.w = item->GetWidth();
    b.h = item->GetTextSize().GetH();
  } else {
    b.x += item->GetOffsetX();
    b.y += 1;
    b.w = item->GetTextSize().GetW();
    b.h = item->GetTextSize().GetH();
  }
  return b;
}

// The relative luminance of an sRGB colour (0 black to 1 white).
double Luminance(const Color& c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.GetR()) + 0.7152 * channel(c.GetG()) + 0.0722 * channel(c.GetB());
}

class Walk {
 public:
  Walk(int width, int height, const CastMember* cursor, SDL_Surface* painted)
      : window_{0, 0, width, height}, cursor_(cursor), painted_(painted) {}

  // The cast's members from the bottom (the highest priority value, painted
  // first) up.
  void Visit(Cast* cast, int ox, int oy, int depth) {
    if (cast == nullptr || depth > 4) return;
    const std::list<CastMember*>& members = cast->GetCastMembers();
    for (CastMember* m : members) {
      if (m != nullptr && m->IsMoving()) MarkMoving(m, 0);
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      CastMember* m = *it;
      if (m == nullptr || m == cursor_ || !m->IsVisible() || m->GetAlpha() <= 0) continue;
      Layer layer;
      layer.member = m;
      layer.moving = moving_.count(m) != 0;
      layer.ox = ox;
      layer.oy = oy;
      layer.box = {m->GetX() + ox, m->GetY() + oy, m->GetW(), m->GetH()};
      layer.within = window_;
      layer.name = Utf8(m->GetName());
      if (auto* dialog = dynamic_cast<CastMemberDialog*>(m)) {
        layer.kind = Layer::kDialog;
        layers_.push_back(layer);
        AddItems(dialog, ox, oy, layer.box);
        continue;
      }
      if (auto* text = dynamic_cast<CastMemberTextImage*>(m)) {
        layer.kind = Layer::kText;
        layer.name = "\"" + Utf8(text->GetText()) + "\"";
        // A justified text's member is wider than its letters: the letters
        // must fit, not the member.
        layer.box = InkBox(text, layer.box, ox, oy);
        if (!Blank(text->GetText()) && !layer.box.Empty()) layers_.push_back(layer);
        continue;
      }
      if (auto* text = dynamic_cast<CastMemberText*>(m)) {
        layer.kind = Layer::kText;
        layer.name = "\"" + Utf8(text->GetText()) + "\"";
        layer.box = {m->GetX() + ox + text->JustifyOffset(), m->GetY() + oy, text->GetTextW(),
                     m->GetH()};
        if (!Blank(text->GetText())) layers_.push_back(layer);
        continue;
      }
      if (dynamic_cast<CastMemberImage*>(m) == nullptr) continue;  // nothing painted
      layer.kind = Layer::kPicture;
      layers_.push_back(layer);
      // A screen paints its own cast into its picture.
      if (auto* scene = dynamic_cast<CastMemberAnimationManager*>(m)) {
        AnimationManager* manager = scene->GetSecondaryAnim();
        Visit(manager != nullptr ? manager->GetCast() : nullptr, ox + m->GetX(), oy + m->GetY(),
              depth + 1);
      }
    }
  }

  std::vector<std::string> Faults() {
    std::vector<std::string> out;
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Layer& text = layers_[i];
      if (text.kind != Layer::kText || text.moving) continue;
      // A text wholly off the window (one that flew away) is not shown.
      if (text.item == nullptr && !text.box.Meets(window_)) continue;
      const std::string what = "text " + text.name + " at " + Describe(text.box);
      if (!text.box.Inside(text.within)) {
        out.push_back(what + " reaches out of " +
                      (text.item != nullptr ? "its dialog " + Describe(text.within)
                                            : std::string("the window")));
      }
      const std::string cut = Cut(text);
      if (!cut.empty()) out.push_back(what + " " + cut);
      const std::string faint = Faint(text);
      if (!faint.empty()) out.push_back(what + " " + faint);
      if (!text.lone.empty()) out.push_back(what + " leaves \"" + text.lone +
                                            "\" alone on the last line of a paragraph");
      for (size_t j = i + 1; j < layers_.size(); ++j) {
        const Layer& over = layers_[j];
        if (over.kind == Layer::kDialog || over.moving || !over.box.Meets(text.box)) continue;
        // A dialog's items cover only the texts of their own dialog.
        if (over.item != nullptr && over.member != text.member) continue;
        int ink = 0, covered = 0;
        Count(text, over, &ink, &covered);
        if (covered > 3 && covered * 20 > ink) {
          out.push_back(what + " is covered by " + over.name + " at " + Describe(over.box) + " (" +
                        std::to_string(covered) + " of " + std::to_string(ink) + " points)");
        }
      }
    }
    return out;
  }

 private:
  // The bounds of a text picture's letters within its member's box (on the
  // window); empty when it shows none.
  static Box InkBox(CastMemberTextImage* text, const Box& member, int ox, int oy) {
    int left = member.Right(), top = member.Bottom(), right = member.x, bottom = member.y;
    for (int y = member.y; y < member.Bottom(); ++y) {
      for (int x = member.x; x < member.Right(); ++x) {
        if (text->GetOnPixelAlpha(x - ox, y - oy) <= 0) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    return right > left ? Box{left, top, right - left, bottom - top} : Box{};
  }

  static bool Blank(const WString& s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' '; });
  }

  void AddItems(CastMemberDialog* dialog, int ox, int oy, const Box& box) {
    // A resizable dialog's text is a line item per line.
    auto* resizable = dynamic_cast<CastMemberDialogResizable*>(dialog);
    for (const auto& owned : dialog->GetItems()) {
      DialogItem* item = owned.get();
      if (item == nullptr || !item->GetVisible()) continue;
      Layer layer;
      layer.member = dialog;
      layer.item = item;
      layer.moving = moving_.count(dialog) != 0;
      layer.ox = ox;
      layer.oy = oy;
      layer.within = box;
      if (IsTextItem(item)) {
        if (Blank(item->GetText())) continue;
        layer.kind = Layer::kText;
        layer.box = ItemTextBox(item);
        layer.box.x += ox;
        layer.box.y += oy;
        layer.name = "\"" + Utf8(item->GetText()) + "\" of dialog " + Utf8(dialog->GetName());
        if (item->GetType() == kItemTextBox) {
          layer.lone = LoneWordOfTextBox(item);
        } else if (resizable != nullptr && resizable->EndsParagraph(item)) {
          layer.lone = LoneLineOfDialog(resizable, item);
        }
      } else {
        layer.kind = Layer::kPicture;
        layer.box = {item->GetScreenX() + ox, item->GetScreenY() + oy, item->GetFrameWidth(),
                     item->GetFrameHeight()};
        layer.name = "item " + std::to_string(item->GetID()) + " of dialog " +
                     Utf8(dialog->GetName());
      }
      layers_.push_back(layer);
    }
  }

  // What of a text does not fit its own box: a line wider than its member
  // or than the width a dialog's line is justified in, a text box's lines
  // taller or wider than the box.
  static std::string Cut(const Layer& text) {
    if (text.item != nullptr) {
      // A line of text justified in a width: the width holds it.
      const int width = text.item->GetWidth(), needs = text.item->GetTextSize().GetW();
      if (text.item->GetType() == kItemText && width > 0 && needs > width + 1)
        return "is wider than its width " + std::to_string(width) + " (it needs " +
               std::to_string(needs) + " px)";
      if (text.item->GetType() != kItemTextBox) return "";
      int height = 0;
      for (int i = 0; i < text.item->GetLineCount(); ++i) {
        TextSurface* line = text.item->GetLineSurface(i);
        if (line == nullptr) continue;
        height += line->GetH();
        if (line->GetW() > text.item->GetWidth() + 1)
          return "has a line wider than its box (" + std::to_string(line->GetW()) + " px)";
      }
      if (height > text.item->GetTextSize().GetH() + 1)
        return "has lines " + std::to_string(height) + " px tall in a box of " +
               std::to_string(text.item->GetTextSize().GetH());
      return "";
    }
    if (auto* image = dynamic_cast<CastMemberTextImage*>(text.member)) {
      if (!image->GetAutoSize() && image->GetTextW() > image->GetW() + 1)
        return "is cut at its width " + std::to_string(image->GetW()) + " (it needs " +
               std::to_string(image->GetTextW()) + " px)";
    }
    return "";
  }

  // A text picture whose colour hardly stands out from the window round
  // its letters: what is wrong, or "" (also when it cannot be told).
  std::string Faint(const Layer& text) const {
    auto* image = dynamic_cast<CastMemberTextImage*>(text.member);
    if (painted_ == nullptr || image == nullptr || text.item != nullptr) return "";
    const Box& b = text.box;
    double sum = 0;
    int n = 0;
    for (int y = b.y - 5; y < b.Bottom() + 5; ++y) {
      for (int x = b.x - 5; x < b.Right() + 5; ++x) {
        const int dx = std::max(b.x - x, x - (b.Right() - 1));
        const int dy = std::max(b.y - y, y - (b.Bottom() - 1));
        const int out = std::max(dx, dy);
        if (out < 3 || x < 0 || y < 0 || x >= painted_->w || y >= painted_->h) continue;
        sum += Luminance(Canvas::GetPixel(painted_, x, y));
        ++n;
      }
    }
    if (n < 8) return "";
    const double ink = Luminance(image->GetColor());
    const double ground = sum / n;
    const double ratio = (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05);
    if (ratio >= kMinContrast) return "";
    char said[96];
    std::snprintf(said, sizeof said, "stands out from what lies round it by %.1f:1 (at least %.1f:1)",
                  ratio, kMinContrast);
    return said;
  }

  // Whether the text's letters are at the window's point.
  static bool Ink(const Layer& text, int x, int y) {
    if (auto* image = dynamic_cast<CastMemberTextImage*>(text.member)) {
      return image->GetOnPixelAlpha(x - text.ox, y - text.oy) > 0;
    }
    // Plain texts and dialog texts: their letters' box.
    return x >= text.box.x && x < text.box.Right() && y >= text.box.y && y < text.box.Bottom();
  }

  // Whether what is painted over is solid at the window's point.
  static bool Solid(const Layer& over, int x, int y) {
    if (!over.box.Meets(Box{x, y, 1, 1})) return false;
    if (over.item != nullptr) return true;
    if (over.kind == Layer::kText) return Ink(over, x, y);
    if (auto* image = dynamic_cast<CastMemberImage*>(over.member)) {
      // A picture without an alpha channel (or not tested per pixel) answers
      // 1 where it is painted.
      const int alpha = image->GetOnPixelAlpha(x - over.ox, y - over.oy);
      return image->GetAlpha() >= 96 && (alpha == 1 || alpha >= 96);
    }
    return true;
  }

  // The text's letter points (every other pixel) and how many of them the
  // layer over it covers.
  static void Count(const Layer& text, const Layer& over, int* ink, int* covered) {
    const Box& b = text.box;
    for (int y = b.y; y < b.Bottom(); y += 2) {
      for (int x = b.x; x < b.Right(); x += 2) {
        if (!Ink(text, x, y)) continue;
        ++*ink;
        if (Solid(over, x, y)) ++*covered;
      }
    }
  }

  // A member gliding now, and the members of its group (they follow it, as
  // a card's texts follow the card), are on their way, not where they will
  // rest: a text in motion is not checked (a card flying off the window
  // takes its texts across the window's edge) and a picture in motion
  // covers nothing. Where they come to rest is checked once they are there.
  void MarkMoving(CastMember* m, int depth) {
    if (m == nullptr || depth > 8 || !moving_.insert(m).second) return;
    for (CastMember* part : m->GetGroup()) MarkMoving(part, depth + 1);
  }

  Box window_;
  const CastMember* cursor_;
  SDL_Surface* painted_;
  std::vector<Layer> layers_;
  std::set<const CastMember*> moving_;
};

}  // namespace

std::vector<std::string> Faults(Cast* cast, int width, int height, const CastMember* cursor,
                                SDL_Surface* painted) {
  Walk walk(width, height, cursor, painted);
  walk.Visit(cast, 0, 0, 0);
  return walk.Faults();
}

double Contrast(const Color& a, const Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace layoutcheck
