// The tooltip box: configured text lines on a bordered background beside the pointer, faded in and out.
#include "framework/media/ConfigResources.h"
#include "framework/cast/CastMemberTooltip.h"

#include <algorithm>
#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/TextSurface.h"

namespace {
// Draws lines of text on a filled, bordered box and uses it as the member's picture, placed
// relative to a pointer position. The constructors that take a cast first place the member and
// fill in the look and the lines, then InitTooltip builds the box and starts the fade from alpha
// 0. CreateImage does the whole layout from the stored fields and also moves the member, so
// position, offsets, font and lines must be set before it runs. Loading a configuration or
// changing lines only stores values; the picture follows at the next CreateImage.
int Number(ConfigFile* cfg, const char16_t* section, const char16_t* key, int def) {
  return static_cast<int>(cfg->Value(section, key, static_cast<double>(def)).ToDouble());
}
int Chars(const WString& s) { return static_cast<int>(s.size()); }
}  // namespace

// There are no lines yet, so InitTooltip returns without a picture or a fade. Once lines are
// supplied, CreateImage has to be called to build the box.
CastMemberTooltip::CastMemberTooltip()
    : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 1) {
  SetName(u"CastMemberTooltip");
  _fontColour = Color(0, 0, 0, 255);
  _background = Color(0, 0, 0, 255);
  _border = Color(0, 0, 0, 255);
  InitTooltip();
}

// A non-empty configName wins and config is then ignored. Place comes first because CreateImage
// computes the final position from the current one.
CastMemberTooltip::CastMemberTooltip(Cast* cast, const WString& configName, int x, int y,
                                     int priority, ConfigFile* config)
    : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 1) {
  SetName(u"CastMemberTooltip");
  Place(cast, x, y, priority);
  if (!configName.empty()) {
    // Needed only while the settings are read: the lines are kept as strings of the tooltip's own,
    // so the file object can go before the box is drawn.
    std::unique_ptr<ConfigFile> own(new ConfigFile(configName));
    LoadFromConfig(own.get());
  } else {
    LoadFromConfig(config);
  }
  InitTooltip();
}

// With both offsets 0 the box's lower-left corner lands exactly on (x, y). Alignment 0 takes the
// left-aligned branch in CreateImage, and the margins of 5 turn a line of 60 by 12 into a box of
// 70 by 22.
CastMemberTooltip::CastMemberTooltip(Cast* cast, const WString& text, configresources::FontPtr font,
                                     const Color& fontColour, int x, int y, int priority,
                                     int spacing, int spacingVert)
    : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 1) {
  SetName(u"CastMemberTooltip");
  Place(cast, x, y, priority);
  _fontColour = fontColour;
  _background = Color(255, 255, 225, 255);
  _border = Color(0, 0, 0, 255);
  _font = std::move(font);
  _lines.assign(1, text);
  _spacing = spacing;
  _spacingVert = spacingVert;
  _fadeIn = _fadeOut = 250;
  _fadeAlphaMax = 255;
  _alignment = 0;
  _offsetX = _offsetY = 0;
  // This form has no configuration: the margins are the configured defaults.
  _marginLeft = _marginRight = _marginTop = _marginBottom = 5;
  InitTooltip();
}

CastMemberTooltip::~CastMemberTooltip() = default;

void CastMemberTooltip::Place(Cast* cast, int x, int y, int priority) {
  SetCast(cast);
  Move(x, y, true);
  SetPriority(priority);
}

// The picture has to exist before its alpha is set, and alpha 0 comes before FadeIn so that the
// box does not show at full strength first.
void CastMemberTooltip::InitTooltip() {
  if (_lines.empty()) return;
  CreateImage();
  SetAlpha(0);
  FadeIn(_fadeAlphaMax, static_cast<uint32_t>(_fadeIn), nullptr);
}

void CastMemberTooltip::LoadFromConfig(ConfigFile* cfg) {
  if (!cfg) {
    DebugOut(u"LoadFromConfig : NULL parameter.");
    return;
  }
  _background = cfg->ValueAsColor(u"background", u"backcolor", Color(255, 255, 225, 255));
  _border = cfg->ValueAsColor(u"background", u"borderscolor", Color(0, 0, 0, 255));
  Font* font = configresources::GetFont(*cfg, u"font");
  // Resetting to the pointer already held would release the font that is still in use.
  if (font != _font.get()) _font.reset(font);
  _fontColour = cfg->ValueAsColor(u"font", u"fontcolor", Color(0, 0, 128, 255));
  _spacing = Number(cfg, u"font", u"spacing", 0);
  _spacingVert = Number(cfg, u"font", u"spacingvert", 0);
  _marginLeft = Number(cfg, u"margins", u"left", 5);
  _marginRight = Number(cfg, u"margins", u"right", 5);
  _marginTop = Number(cfg, u"margins", u"top", 5);
  _marginBottom = Number(cfg, u"margins", u"bottom", 5);
  _fadeIn = Number(cfg, u"appearance", u"fadein", 250);
  _fadeOut = Number(cfg, u"appearance", u"fadeout", 250);
  _fadeAlphaMax = Number(cfg, u"appearance", u"fadealphamax", 255);
  _alignment = Number(cfg, u"appearance", u"alignment", 2);
  _offsetX = Number(cfg, u"appearance", u"cursoroffsetx", 5);
  _offsetY = Number(cfg, u"appearance", u"cursoroffsety", 5);
  // Cleared first, so loading again replaces the old lines instead of adding to them. A section
  // without keys leaves the list empty, and CreateImage then does nothing.
  _lines.clear();
  for (const WString& key : cfg->GetKeysInSection(u"bodytext")) {
    _lines.push_back(static_cast<WString>(cfg->Value(u"bodytext", key, kMissingText)));
  }
}

// Works in two passes: the first renders every line to learn the box size, the second copies the
// surfaces onto the finished background.
void CastMemberTooltip::CreateImage() {
  if (_lines.empty()) return;
  std::vector<std::unique_ptr<TextSurface>> rendered;
  int widest = 0;
  int total = 0;
  size_t longest = 0;
  for (size_t i = 0; i < _lines.size(); ++i) {
    rendered.emplace_back(new TextSurface(_lines[i], _font.get(), _fontColour, 255, _spacing));
    widest = std::max(widest, rendered.back()->GetW());
    total += rendered.back()->GetH();
    // Counts characters, not pixels, and a tie keeps the earlier line. This index only selects the
    // line measured for _textSize; the box's width comes from widest.
    if (_lines[i].size() > _lines[longest].size()) longest = i;
  }
  int boxW = widest + _marginLeft + _marginRight;
  // Gaps lie between lines only: three lines of 12 with margins of 5 and a gap of 2 give 36 + 10 +
  // 4 = 50.
  int boxH = total + _marginTop + _marginBottom +
             (static_cast<int>(_lines.size()) - 1) * _spacingVert;
  // Negative margins or empty renderings can bring a side below 1; the sheet still needs a real
  // size.
  if (boxW < 1) boxW = 8;
  if (boxH < 1) boxH = 8;
  // The sheet is at least as wide as the member is now, while background and border cover just
  // boxW.
  auto sheet = std::make_unique<ImageResource>(1, 1, std::max(GetW(), boxW), boxH, nullptr, true);
  sheet->SetName(u"TextImage Resource: " + _lines[0]);
  const WString& line0 = _lines[longest];
  Dimension size = _font ? _font->TextDim(line0) : Dimension(0, 0);
  if (!line0.empty()) size = Dimension(size.GetW() + (Chars(line0) - 1) * _spacing, size.GetH());
  _textSize = size;
  const Fr::Rectangle box(0, 0, boxW, boxH);
  // Drawing order matters: the border goes over the background, and the text over both.
  sheet->FillRect(box, _background);
  sheet->DrawRect(box, _border);
  int y = _marginTop;
  for (size_t i = 0; i < _lines.size(); ++i) {
    TextSurface* s = rendered[i].get();
    const int measured = _font ? _font->TextDim(_lines[i]).GetW() : 0;
    int x;
    // Centring uses the whole box and ignores the side margins: in a box of 100, five characters
    // measuring 40 with spacing 2 start at (100 - 8 - 40) / 2 = 26.
    if (_alignment == 2) {
      x = (boxW - (Chars(_lines[i]) - 1) * _spacing - measured) / 2;
    } else if (_alignment == 3) {
      x = boxW - measured - _marginRight;
    } else {
      x = _marginLeft;
    }
    if (x < 0) x = 0;
    // A line without a surface is not drawn, but y still moves on by its height and gap.
    if (s->GetSurface()) {
      sheet->Blit(Fr::Rectangle(x, y, s->GetW(), s->GetH()), s->GetSurface(),
                  Fr::Rectangle(0, 0, s->GetW(), s->GetH()));
    }
    y += s->GetH() + _spacingVert;
    rendered[i].reset();
  }
  _sheet = sheet.get();
  SetImageResource(std::move(sheet), 0, 0, false);
  if (Image* image = GetImage()) {
    if (image->GetDebugFlag()) {
      image->DebugVar2(LogDetail, u"GetCanvas - _canvas = %d",
                       static_cast<int>(image->GetCanvas() != nullptr));
    }
    if (Canvas* canvas = image->GetCanvas()) canvas->ClearColorKey();
  }
  // Stored before the Move below, which reads _boxH to lift the box above the pointer.
  _boxW = boxW;
  _boxH = boxH;
  // Relative to the current position: from (100, 200) with offsets of 5 and a box 30 high the
  // member goes to (105, 175), which puts the lower edge at 205.
  Move(GetX() + _offsetX, GetY() + _offsetY - _boxH, true);
  Repaint();
  SetAlpha(GetAlpha());
}

// Takes the pointer position itself, so the result does not depend on where the box was before. It
// uses the height of the last layout, so call it after CreateImage when the lines have changed.
void CastMemberTooltip::MoveWithOffsets(int x, int y) {
  Move(x + _offsetX, y + _offsetY - _boxH, true);
}

// The colour setters do not compare with the old value, so redraw leads to a layout even for the
// same colour; the two spacing setters return early instead.
void CastMemberTooltip::SetColorBackground(const Color& c, bool redraw) {
  _background = c;
  if (redraw) CreateImage();
}

void CastMemberTooltip::SetColorBorders(const Color& c, bool redraw) {
  _border = c;
  if (redraw) CreateImage();
}

void CastMemberTooltip::SetColorFont(const Color& c, bool redraw) {
  _fontColour = c;
  if (redraw) CreateImage();
}

// The assignment releases the font held before, so a pointer obtained earlier from GetFont may no
// longer be valid.
void CastMemberTooltip::SetFont(configresources::FontPtr font) {
  _font = std::move(font);
  CreateImage();
  SetDimensions(GetW(), _textSize.GetH() + 1);
}

void CastMemberTooltip::SetSpacing(int spacing, bool redraw) {
  if (spacing == _spacing) return;
  _spacing = spacing;
  if (redraw) CreateImage();
}

void CastMemberTooltip::SetSpacingVert(int spacing, bool redraw) {
  if (spacing == _spacingVert) return;
  _spacingVert = spacing;
  if (redraw) CreateImage();
}

WString CastMemberTooltip::GetTextLine(int index) {
  if (index < 0 || index >= GetTextLinesCount()) return WString();
  return _lines[static_cast<size_t>(index)];
}

void CastMemberTooltip::SetTextLine(const WString& text, int index) {
  if (index < 0 || index >= GetTextLinesCount()) return;
  _lines[static_cast<size_t>(index)] = text;
}

// Shrinking drops lines from the end and growing adds empty ones. A negative count acts as 0,
// after which CreateImage leaves the last picture in place.
void CastMemberTooltip::SetTextLinesCount(int n) { _lines.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
