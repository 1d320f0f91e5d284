// A text rendered into an image member: one line (optionally trimmed with "...") or word-wrapped, justified.
#include "framework/cast/CastMemberTextImage.h"

#include <algorithm>
#include <memory>

#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/TextSurface.h"

namespace {

// Lays text out into a sheet that becomes the member's picture. Setters store their value and,
// when asked to redraw, go through CreateImage, which needs a font and picks the single-line or
// the wrapped layout by _wrap. Both layouts measure the text, fill _textSize and _lines, copy the
// rendered lines into a new sheet and hand it to TakeSheet. Because a layout reads the member's
// current width and the stored width, spacing and colour, these have to be in place before the
// call that triggers it. SetFont and SetText lay out at once.
int Chars(const WString& s) { return static_cast<int>(s.size()); }

// Copies a rendered line into the sheet at (x, y); the copy is cut at the
// sheet's edges, so a line wider than the sheet never writes outside it.
void CopyLine(TextSurface* line, Canvas* sheet, int x, int y) {
  SDL_Surface* s = line ? line->GetSurface() : nullptr;
  if (!s || !sheet) return;
  Canvas temp;
  temp.SetSurface(s);  // the text surface keeps its picture
  SDL_Rect r{0, 0, static_cast<Uint16>(line->GetW()), static_cast<Uint16>(line->GetH())};
  temp.CopyFrameInto(&r, sheet, x, y);
}

}  // namespace

CastMemberTextImage::CastMemberTextImage() : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 1) {
  SetName(u"CastMemberTextImage");
}

// Virtual calls made during construction, such as those from Init through SetFont to CreateImage,
// run this class's versions even when a derived object is being built.
CastMemberTextImage::CastMemberTextImage(Cast* cast, const WString& text, Font* font,
                                         const Color& colour, int x, int y, int priority,
                                         int width, int spacing)
    : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 1) {
  SetCast(cast);
  Move(x, y, true);
  SetPriority(priority);
  _width = width;
  SetDimensions(width, GetH());
  _spacing = spacing;
  SetName(u"CastMemberTextImage");
  Init(text, font, colour, width, spacing);
}

CastMemberTextImage::CastMemberTextImage(const WString& animationFile, ConfigFile* cfg,
                                         CueListener* cueListener, RemoveListener* removeListener)
    : CastMemberImage(animationFile, cfg, cueListener, removeListener) {
  SetName(u"CastMemberTextImage");
}

// All settings are stored before SetFont, because SetFont already runs the first layout with them.
// The wrap, trim and at-sign switches are not reset here, so a second Init keeps them.
void CastMemberTextImage::Init(const WString& text, Font* font, const Color& colour, int width,
                               int spacing) {
  _autoSize = true;
  SetButtonListener(nullptr);
  _font = nullptr;
  _justification = 2;
  _text = text;
  _autoSize = (width == 0);
  _colour = colour;
  _width = width;
  SetDimensions(width, GetH());
  _spacing = spacing;
  SetFont(font);
  if (!_font) return;
  // Measured again from _text, since the layout may have put a blank in place of an empty text or
  // shortened it. Five characters measuring 40 with spacing 2 give 40 + 4 * 2 = 48. The height set
  // below replaces the one SetFont left, which is one pixel larger.
  const Dimension d = _font->TextDim(_text);
  int w = d.GetW();
  if (!_text.empty()) w += (Chars(_text) - 1) * _spacing;
  _textSize = Dimension(w, d.GetH());
  SetDimensions(GetW(), _textSize.GetH());
}

// With a null font the layout is skipped, so the old picture and _textSize stay while _ascent
// becomes 0.
void CastMemberTextImage::SetFont(Font* font) {
  _font = font;
  _ascent = font ? font->Ascent() : 0;
  SetText(_text, false);
  SetDimensions(GetW(), _textSize.GetH() + 1);
}

void CastMemberTextImage::SetText(const WString& text, bool resetSize) {
  // A width of 0 makes the next sheet as wide as its text, turns trimming off for that layout and
  // leaves the line at offset 0.
  if (resetSize) SetDimensions(0, 0);
  // The conditional builds a new string before the assignment, which is why SetFont can pass _text
  // itself as the argument.
  _text = text.empty() ? WString(u" ") : text;
  CreateImage();
}

void CastMemberTextImage::SetTextNumber(int n, bool formatted) {
  SetText(formatted ? StringUtils::FormatNum(n) : Format(u"%d", n), false);
}

// Equal colours are not filtered out here, so each call with redraw costs a layout; TrySetText
// compares before calling.
void CastMemberTextImage::SetColor(const Color& colour, bool redraw) {
  _colour = colour;
  if (redraw) CreateImage();
}

// An unchanged value returns before redraw is looked at: storing 3 without redraw and then passing
// 3 with redraw lays nothing out.
void CastMemberTextImage::SetSpacing(int spacing, bool redraw) {
  if (spacing == _spacing) return;
  _spacing = spacing;
  if (redraw) CreateImage();
}

void CastMemberTextImage::Justify(int justification, bool redraw) {
  if (justification == _justification) return;
  _justification = justification;
  if (redraw) CreateImage();
}

// Text and colour are applied one after the other, so a state that changes both lays out twice.
// The present colour is the default for a missing key, which therefore compares equal.
void CastMemberTextImage::TrySetText() {
  if (HasAnimImage()) return;
  const WString& section = GetCurrentSection();
  const WString text = ReadString(section, u"Text", u"");
  if (!text.empty()) SetText(text, false);
  const Color colour = ReadColor(section, u"FontCol", _colour);
  if (!colour.Equals(_colour)) SetColor(colour, true);
}

void CastMemberTextImage::TrySetSpacing() {
  if (HasAnimImage()) return;
  const int spacing = ReadInt(GetCurrentSection(), u"Spacing", kUnset);
  if (spacing != kUnset && spacing != _spacing) SetSpacing(spacing, true);
}

// Not clamped, unlike LineOffset: a member 100 wide gives 20 for a text of 60 and -10 for a text
// of 120.
int CastMemberTextImage::JustifyXOffset() {
  if (_justification == kJustifyCenter) return (GetW() - _textSize.GetW()) / 2;
  return 0;
}

// In a member 100 wide, a text of 60 starts at 20 when centred and at 40 when right-justified. A
// text wider than the member starts at 0, so its beginning stays visible.
int CastMemberTextImage::LineOffset(int textWidth, int memberWidth) const {
  int offset = 0;
  if (_justification == kJustifyCenter) {
    offset = (memberWidth - textWidth) / 2;
  } else if (_justification == kJustifyRight) {
    offset = memberWidth - textWidth;
  }
  return offset < 0 ? 0 : offset;
}

void CastMemberTextImage::CreateImage() {
  if (!_font) return;
  if (_wrap) {
    CreateWrapped();
  } else {
    CreateSingleLine();
  }
}

void CastMemberTextImage::CreateSingleLine() {
  Dimension d = _font->TextDim(_text);
  const int memberW = GetW();
  if (_trim) {
    const int dots = _font->TextDim(u"...").GetW();
    // Trimming needs a text that overflows and a member wider than the dots themselves. With a
    // member of 50 and dots of 6, characters are dropped from the end until the rest measures at
    // most 44. The result replaces _text, so later layouts start from the shortened string.
    if (dots < memberW && memberW < d.GetW()) {
      WString copy = _text;
      while (!copy.empty() && _font->TextDim(copy).GetW() + dots > memberW) copy.pop_back();
      _text = copy + u"...";
      d = _font->TextDim(_text);
    }
  }
  _textSize = d;
  std::unique_ptr<TextSurface> line(new TextSurface(_text, _font, _colour, 255, _spacing));
  int W = line->GetW();
  int H = line->GetH();
  // An empty rendering still gets a sheet of usable size.
  if (W < 1) W = 8;
  if (H < 1) H = 8;
  auto sheet = std::make_unique<ImageResource>(1, 1, std::max(memberW, W), H,
                                               Canvas::PerPixelFormat(), false);
  sheet->SetName(u"TextImage Resource: " + _text);
  // Must precede the LineOffset call, which positions the line by this width including the gaps
  // between characters.
  int tw = _textSize.GetW();
  if (!_text.empty()) tw += (Chars(_text) - 1) * _spacing;
  _textSize = Dimension(tw, _textSize.GetH());
  _lines.assign(1, _text);
  CopyLine(line.get(), sheet.get(), LineOffset(_textSize.GetW(), memberW), 0);
  TakeSheet(std::move(sheet));
}

void CastMemberTextImage::CreateWrapped() {
  std::vector<WString> paragraphs;
  if (_atLineBreak) {
    StringUtils::SplitString(_text, u"@", paragraphs, false);
  } else {
    paragraphs.push_back(_text);
  }
  std::vector<std::unique_ptr<TextSurface>> rendered;
  _lines.clear();
  int total = 0;
  // Keeps the surfaces, the summed height and _lines in step; the sheet can only be allocated once
  // the total is known.
  auto emit = [&](const WString& text) {
    rendered.emplace_back(new TextSurface(text, _font, _colour, 255, _spacing));
    total += rendered.back()->GetH();
    _lines.push_back(text);
  };
  for (WString paragraph : paragraphs) {
    // assign: GCC 12 takes the copy of a one-unit literal for an overlap (-Wrestrict).
    if (paragraph.empty()) paragraph.assign(1, u' ');
    std::vector<WString> words;
    StringUtils::SplitString(paragraph, u" ", words, true);
    WString current;
    int currentW = 0;
    for (const WString& word : words) {
      const int wordW = _font->TextDim(word).GetW() + _spacing * Chars(word);
      // Greedy filling: with _width 100 and 70 used, a word of 30 still fits, one of 31 opens a
      // new line. A word wider than _width is not split but gets a line of its own.
      if (currentW + wordW > _width) {
        if (!current.empty()) emit(current);
        // A word may carry its leading blank; the blank counts inside a line but is dropped where
        // the word opens one.
        current = (!word.empty() && word[0] == u' ') ? word.substr(1) : word;
        currentW = current.empty()
                       ? 0
                       : _font->TextDim(current).GetW() + (Chars(current) - 1) * _spacing;
      } else {
        current += word;
        currentW += wordW;
      }
    }
    if (!current.empty()) emit(current);
  }
  int W = 0;
  if (rendered.size() >= 2) {
    W = _width;
  } else if (rendered.size() == 1) {
    W = rendered[0]->GetW();
    if (!_text.empty()) W += (Chars(_text) - 1) * _spacing;
  }
  int H = total;
  if (W < 1) W = 8;
  if (H < 1) H = 8;
  const int memberW = GetW();
  auto sheet = std::make_unique<ImageResource>(1, 1, std::max(memberW, W), H,
                                               Canvas::PerPixelFormat(), false);
  sheet->SetName(u"TextImage Resource: " + _text);
  _textSize = Dimension(W, H);
  // One offset serves all lines, so they share a left edge and the block is justified as a whole.
  const int offset = LineOffset(W, memberW);
  int y = 0;
  for (auto& line : rendered) {
    CopyLine(line.get(), sheet.get(), offset, y);
    y += line->GetH();
  }
  TakeSheet(std::move(sheet));
}

void CastMemberTextImage::TakeSheet(std::unique_ptr<ImageResource> sheet) {
  // Read before the move below, which leaves the unique_ptr null.
  _sheet = sheet.get();
  SetImageResource(std::move(sheet), 0, 0, true);
  // The sheet can be wider than _width, so a fixed width is put back after the picture is set.
  if (!_autoSize) SetDimensions(_width, GetH());
  if (Image* image = GetImage()) {
    if (image->GetDebugFlag())
      image->DebugVar2(LogDetail, u"GetCanvas - _canvas = %d",
                       static_cast<int>(image->GetCanvas() != nullptr));
    if (Canvas* canvas = image->GetCanvas()) canvas->ClearColorKey();
  }
  Repaint();
  // Applies the member's current alpha to the new picture.
  SetAlpha(GetAlpha());
}
