#include "layout_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace designer::dialogs {

namespace {

constexpr std::uint32_t kOrderShift = 2, kOrderBits = 0x3u << kOrderShift;
constexpr std::uint32_t kLandscapeBit = 1u << 9;
// Labels keep at least 1 mm (in 0.1 mm) across and down.
constexpr int kLeastLabel = 10;
// The gaps between rows and columns and the further length: 0-1000 mm.
constexpr int kMostSheetGap = 10000;

constexpr double kUnlimited = std::numeric_limits<double>::infinity();

constexpr LayoutLimits kBuiltIn{
    .width = {10, 500, 40822, true},
    .height = {1, 500, 40823, true},
    .gap = {0, 100, 40835, true},
    .margins = std::nullopt,
};

// The plug-in's questions: maximum code, minimum code, and the message of
// type 271, which answers in doubles and limits the margins too.
struct Question {
    std::uint32_t most, least;
    std::uint16_t doubleMessage;
};
constexpr Question kWidth{5, 6, 40843}, kHeight{7, 8, 40844}, kGap{11, 12, 40845};
constexpr std::array<Question, 4> kMargins{{{23, 24, 40839}, {25, 26, 40840}, {27, 28, 40841}, {29, 30, 40842}}};
constexpr std::uint16_t kDoubleType = 271;

// One answer of the plug-in, or nothing when it gives none.
std::optional<double> answer(const IoControl& io, std::uint32_t code, bool asDouble)
{
    // Room for either form; the plug-in writes only its own.
    alignas(double) unsigned char buffer[16] = {};
    if (io(code, buffer) == 0) return std::nullopt;
    if (asDouble) {
        double d = 0;
        std::memcpy(&d, buffer, sizeof d);
        return std::isfinite(d) ? std::optional(d) : std::nullopt;
    }
    std::uint16_t v = 0;
    std::memcpy(&v, buffer, sizeof v);
    return v;
}

LayoutLimit asked(const IoControl& io, const Question& q, LayoutLimit limit, bool asDouble)
{
    if (auto most = answer(io, q.most, asDouble)) limit.most = *most;
    if (auto least = answer(io, q.least, asDouble)) limit.least = *least;
    if (asDouble) limit = {limit.least, limit.most, q.doubleMessage, false};
    return limit;
}

// Millimetres as a dialog field reads them: the leading number, 0 when
// there is none.
double typedMm(const std::string& text)
{
    const double mm = std::strtod(text.c_str(), nullptr);
    return std::isfinite(mm) ? mm : 0;
}

// Millimetres x 10 with the fraction dropped. The small nudge keeps a
// typed 50.3 at 503: its double lies just below 50.3.
long tenthsDropped(double mm)
{
    return static_cast<long>(std::trunc(mm * 10 + std::copysign(1e-7, mm)));
}

template <typename T>
T fitted(long v)
{
    return static_cast<T>(std::clamp<long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Millimetres rounded to 0.1 mm within 0-1000 mm.
std::uint16_t sheetGap(const std::string& text)
{
    return static_cast<std::uint16_t>(std::clamp<long>(std::lround(typedMm(text) * 10), 0, kMostSheetGap));
}

// A whole number as the field holds it; 0 for anything else.
long typedInt(const std::string& text)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    while (*end == ' ') ++end;
    return *end == '\0' ? v : 0;
}

bool within(double mm, const LayoutLimit& limit)
{
    return mm >= limit.least && mm <= limit.most;
}

// Cuts the near and far margins so that 1 mm of label stays between them:
// the far one gives way first.
void keepOneMm(long extent, std::int16_t& nearMargin, std::int16_t& farMargin)
{
    const long room = extent - kLeastLabel;
    if (nearMargin + farMargin > room) farMargin = fitted<std::int16_t>(room - nearMargin);
    if (nearMargin > room) {
        nearMargin = fitted<std::int16_t>(room);
        farMargin = 0;
    }
}

// A count of labels along an extent: taken when each label keeps 1 mm.
void takeCount(const std::string& typed, long extent, long margins, long gap, std::uint16_t& count)
{
    const long n = typedInt(typed);
    if (n <= 0 || n > std::numeric_limits<std::uint16_t>::max()) return;
    if ((extent - margins - (n - 1) * gap) / n < kLeastLabel) return;
    count = static_cast<std::uint16_t>(n);
}

std::string withOneDecimal(int tenths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

}  // namespace

LayoutLimits layoutLimits(std::uint16_t printerType, const IoControl& io)
{
    if (printerType < 256 || !io) return kBuiltIn;
    const bool doubles = printerType == kDoubleType;
    LayoutLimits l{
        .width = asked(io, kWidth, kBuiltIn.width, doubles),
        .height = asked(io, kHeight, kBuiltIn.height, doubles),
        .gap = asked(io, kGap, kBuiltIn.gap, doubles),
        .margins = std::nullopt,
    };
    if (doubles) {
        std::array<LayoutLimit, 4> m{};
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] = asked(io, kMargins[i], {-kUnlimited, kUnlimited, 0, false}, true);
        l.margins = m;
    }
    return l;
}

LayoutEntry layoutEntryOf(const labelformat::FmtHeader& h)
{
    return LayoutEntry{
        .width = withOneDecimal(h.sheetWidth),
        .height = withOneDecimal(h.sheetHeight),
        .gap = withOneDecimal(h.labelGap),
        .top = withOneDecimal(h.topMargin),
        .bottom = withOneDecimal(h.bottomMargin),
        .left = withOneDecimal(h.leftMargin),
        .right = withOneDecimal(h.rightMargin),
        .rowGap = withOneDecimal(h.rowGap),
        .columnGap = withOneDecimal(h.columnGap),
        .furtherLength = withOneDecimal(h.layoutLength),
        .rows = std::to_string(h.rows),
        .columns = std::to_string(h.columns),
        .order = static_cast<int>((h.formatFlags & kOrderBits) >> kOrderShift),
        .landscape = (h.formatFlags & kLandscapeBit) != 0,
        .paper = h.paperSize < kPaperCount ? h.paperSize : -1,
    };
}

std::optional<PaperSize> paperSize(int index)
{
    static constexpr PaperSize kSizes[] = {{297, 420}, {257, 364}, {210, 297}, {182, 257}, {148, 210}};
    if (index < 1 || index >= kPaperCount) return std::nullopt;
    return kSizes[index - 1];
}

std::optional<LayoutRefusal> acceptLayout(const LayoutEntry& e, const LayoutLimits& limits, labelformat::FmtHeader& h)
{
    const std::array<const std::string*, 7> typed{&e.width, &e.height, &e.gap, &e.top, &e.bottom, &e.left, &e.right};
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const LayoutLimit* limit = i == 0 ? &limits.width : i == 1 ? &limits.height : i == 2 ? &limits.gap : nullptr;
        if (!limit && limits.margins) limit = &(*limits.margins)[i - 3];
        if (limit && !within(typedMm(*typed[i]), *limit)) return LayoutRefusal{static_cast<LayoutField>(i), *limit};
    }
    // Everything checked: the header changes at once.
    h.sheetWidth = fitted<std::uint16_t>(tenthsDropped(typedMm(e.width)));
    h.sheetHeight = fitted<std::uint16_t>(tenthsDropped(typedMm(e.height)));
    h.labelGap = fitted<std::uint16_t>(tenthsDropped(typedMm(e.gap)));
    h.topMargin = fitted<std::int16_t>(tenthsDropped(typedMm(e.top)));
    h.bottomMargin = fitted<std::int16_t>(tenthsDropped(typedMm(e.bottom)));
    h.leftMargin = fitted<std::int16_t>(tenthsDropped(typedMm(e.left)));
    h.rightMargin = fitted<std::int16_t>(tenthsDropped(typedMm(e.right)));
    h.rowGap = sheetGap(e.rowGap);
    h.columnGap = sheetGap(e.columnGap);
    h.layoutLength = sheetGap(e.furtherLength);
    keepOneMm(h.sheetWidth, h.leftMargin, h.rightMargin);
    keepOneMm(h.sheetHeight, h.topMargin, h.bottomMargin);
    takeCount(e.rows, h.sheetHeight, long{h.topMargin} + h.bottomMargin, h.rowGap, h.rows);
    takeCount(e.columns, h.sheetWidth, long{h.leftMargin} + h.rightMargin, h.columnGap, h.columns);
    h.formatFlags = (h.formatFlags & ~(kOrderBits | kLandscapeBit)) |
                    (static_cast<std::uint32_t>(std::clamp(e.order, 0, 3)) << kOrderShift) |
                    (e.landscape ? kLandscapeBit : 0u);
    if (e.paper >= 0 && e.paper < kPaperCount) h.paperSize = static_cast<std::uint16_t>(e.paper);
    return std::nullopt;
}

std::string refusalText(const LayoutRefusal& refusal, const std::string& messageText)
{
    if (!refusal.limit.formatted) return messageText;
    // The catalogue's format takes two whole numbers; they are put in by
    // hand, so that no text can act as a format of its own.
    std::string out = messageText;
    for (double value : {refusal.limit.least, refusal.limit.most}) {
        const std::size_t at = out.find("%d");
        if (at == std::string::npos) break;
        out.replace(at, 2, std::to_string(std::lround(value)));
    }
    return out;
}

}  // namespace designer::dialogs
