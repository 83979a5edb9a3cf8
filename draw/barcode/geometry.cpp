// Units of the bars and where the human-readable text goes along them.
#include "encoders.h"

#include <algorithm>

namespace draw::barcode {

int moduleDots(uint16_t micrometres, double dotsPerMm)
{
    // Rounded up to whole dots: 330 um at 8 dots/mm is 2.64 dots, drawn as 3.
    return static_cast<int>(micrometres * dotsPerMm + 999) / 1000;
}

int wideDots(int moduleDots, uint16_t ratioTenths)
{
    // Adding 9 rounds up: a module of 3 dots at ratio 25 gives 84 / 10 = 8 dots for an exact 7.5.
    return (moduleDots * ratioTenths + 9) / 10;
}

int Symbol::lengthDots(Metrics m) const
{
    int length = 0;
    for (const Element& e : elements) length += e.narrow * m.narrow + e.wide * m.wide;
    return length;
}

namespace {

// One group of digits: count characters from first on, measured in modules that part turns into
// dots. With gaps at 0, placeText adds no spacing.
struct PartRule {
    int first;
    int count;
    int startModules;  // from the symbol's start; a negative value is a dot position
    int spanModules;
    int gaps;
    TextAlign align;
};

// EAN and UPC digits stand in groups between the guard bars; widths are
// modules of the symbol, quiet zone included.
constexpr int kDot1 = -1;
// Start 14 is an 11-module quiet zone and a 3-module guard. Four digits of 7 modules end at 42,
// and the 5-module centre guard puts the second group at 47.
constexpr PartRule kEan8[] = {{0, 4, 14, 28, 3, TextAlign::Centred}, {4, 4, 47, 28, 3, TextAlign::Centred}};
constexpr PartRule kEan13[] = {{0, 1, kDot1, 0, 0, TextAlign::AtStart},
                               {1, 6, 14, 42, 5, TextAlign::Centred},
                               {7, 6, 61, 42, 5, TextAlign::Centred}};
// The outer digits stand beside the bars: the first ends at 11, where the start guard begins, and
// the last begins at 106 = 11 + 95, behind the end guard. Their own bars take 7 modules inside the
// guards, so the first group of five starts at 21 and not at 14.
constexpr PartRule kUpcA[] = {{0, 1, 11, 0, 0, TextAlign::EndsAtStart},
                              {1, 5, 21, 35, 4, TextAlign::Centred},
                              {6, 5, 61, 35, 4, TextAlign::Centred},
                              {11, 1, 106, 0, 0, TextAlign::AtStart}};
constexpr PartRule kUpcE[] = {{0, 6, 14, 42, 5, TextAlign::AtStart}, {6, 1, 62, 0, 0, TextAlign::AtStart}};

TextPart part(const std::string& text, const PartRule& r, int module)
{
    TextPart p;
    // substr throws for a start beyond the end, so text that is too short leaves the part empty.
    // The part is still returned, which keeps positions in the list fixed.
    if (static_cast<size_t>(r.first) < text.size()) p.text = text.substr(r.first, r.count);
    p.start = r.startModules == kDot1 ? 1 : r.startModules * module;
    p.span = p.spacingSpan = r.spanModules * module;
    p.gaps = r.gaps;
    p.align = r.align;
    return p;
}

template <size_t N>
std::vector<TextPart> parts(const std::string& text, const PartRule (&rules)[N], int module)
{
    std::vector<TextPart> out;
    for (const PartRule& r : rules) out.push_back(part(text, r, module));
    return out;
}

bool hidesLeadingZero(const Symbol& s, uint32_t flags)
{
    // Not tested for null here: textParts has already looked up the same type.
    const Symbology* info = findSymbology(static_cast<uint8_t>(s.type));
    return info->has(caps::kLeadingZeroOption) && (flags & flags::kHideLeadingZero) && !s.text.empty() &&
           s.text[0] == '0';
}

}  // namespace

std::vector<TextPart> textParts(const Symbol& s, uint32_t flags, Metrics m)
{
    const Symbology* info = findSymbology(static_cast<uint8_t>(s.type));
    if (!info) return {};
    switch (info->text) {
        case TextLayout::None:
            return {};
        case TextLayout::Ean8:
            return parts(s.text, kEan8, m.narrow);
        case TextLayout::Ean13: {
            std::vector<TextPart> out = parts(s.text, kEan13, m.narrow);
            // The first part holds the leading digit alone, so dropping it moves none of the
            // others.
            if (hidesLeadingZero(s, flags)) out.erase(out.begin());
            return out;
        }
        case TextLayout::UpcA:
            return parts(s.text, kUpcA, m.narrow);
        case TextLayout::UpcE: {
            // The number system digit is not part of the data: it is always 0.
            std::vector<TextPart> out{{"0", 1, 0, 0, 0, TextAlign::AtStart}};
            for (TextPart& p : parts(s.text, kUpcE, m.narrow)) out.push_back(std::move(p));
            return out;
        }
        case TextLayout::Centred:
            break;
    }
    // Spacing shares the length the bars leave beside the two quiet zones;
    // the text with its spacing is centred on the whole symbol.
    TextPart whole;
    whole.text = s.text;
    whole.span = s.lengthDots(m);
    whole.spacingSpan = whole.span - 20 * m.narrow;
    // One spacing for each byte of text; empty text gives 0, which keeps placeText from dividing
    // by zero.
    whole.gaps = static_cast<int>(s.text.size());
    return {whole};
}

PlacedText placeText(const TextPart& p, int width)
{
    PlacedText placed;
    // With a 3-dot module an EAN-8 group spans 84 dots. Text 48 wide would get 36 / 3 = 12, is
    // held to 8, and the first group starts at 42 + (84 - 24 - 48) / 2 = 48. Text 90 wide gets -2
    // and starts at 42.
    if (p.gaps > 0) placed.spacing = std::min(8, (p.spacingSpan - width) / p.gaps);
    switch (p.align) {
        case TextAlign::Centred:
            placed.x = p.start + (p.span - p.gaps * placed.spacing - width) / 2;
            break;
        case TextAlign::AtStart:
            placed.x = p.start;
            break;
        case TextAlign::EndsAtStart:
            placed.x = p.start - width;
            break;
    }
    return placed;
}

namespace detail {

void Bars::add(Ink ink, int narrow, int wide)
{
    // Counts are kept in eight bits, so a merged space must stay within 255 units of each kind.
    if (ink == Ink::Space && !out_.empty() && out_.back().ink == Ink::Space) {
        out_.back().narrow = static_cast<uint8_t>(out_.back().narrow + narrow);
        out_.back().wide = static_cast<uint8_t>(out_.back().wide + wide);
        return;
    }
    out_.push_back({ink, static_cast<uint8_t>(narrow), static_cast<uint8_t>(wide)});
}

void Bars::widths(std::string_view digits, bool barFirst, Ink bar)
{
    bool isBar = barFirst;
    for (char d : digits) {
        add(isBar ? bar : Ink::Space, d - '0');
        isBar = !isBar;
    }
}

void Bars::bits(std::string_view bits, bool barFirst)
{
    bool isBar = barFirst;
    for (char b : bits) {
        const bool wide = b == '1';
        add(isBar ? Ink::Bar : Ink::Space, wide ? 0 : 1, wide ? 1 : 0);
        isBar = !isBar;
    }
}

uint16_t ownOrRuleCheck(uint8_t mode, unsigned ownCheck, const std::vector<uint8_t>& values)
{
    // An unknown mode comes back as kNoCheckDigit, which the caller must test for before it uses
    // the value as a symbol index.
    return mode == 0 ? static_cast<uint16_t>(ownCheck) : CheckDigit(mode, values);
}

void renderCharacters(const std::vector<uint8_t>& symbols, const std::string_view* patterns, std::vector<Element>& out)
{
    constexpr int kQuietZone = 10;
    Bars bars(out);
    bars.space(kQuietZone);
    for (uint8_t v : symbols) {
        // The first of these merges with the quiet zone into 11 narrow units. Patterns must begin
        // and end with a bar, or this gap would merge with their own spaces.
        bars.space(1);
        bars.bits(patterns[v], true);
    }
    bars.space(kQuietZone);
}

}  // namespace detail

}  // namespace draw::barcode
