// A sub-label shows a preview of its own format that the print engine
// renders with the members' samples as the data record; the preview file
// stays in the temporary folder and is drawn again by later redraws.
#include "common/yvlib.h"
#include "designer/arrange.h"
#include "designer/paint.h"
#include "draw/bitmap.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"
#include "paint_internal.h"
#include "platform/text.h"
#include "printengine/yvbprdll.h"

#include <cmath>
#include <cstdio>
#include <system_error>

namespace designer {
using namespace labelformat;
namespace fs = std::filesystem;

namespace {

// The ten two-byte member slots fill bytes 20 to 39, right up to the path at 40.
constexpr std::size_t kSetWidthAt = 12, kSetHeightAt = 14, kRotationAt = 16, kMembersAt = 20, kMemberCount = 10,
                      kPathAt = 40, kPathArea = 260;
constexpr std::size_t kRecordRoom = 999;
constexpr std::size_t kTextLengthAt = 66, kCharSetAt = 89;
constexpr std::uint8_t kShapeImage = 6;

// The running hash is a parameter so that a second call can go on from the first one's result, as
// subLabelPreviewPath does to join path and file state in one digest.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull)
{
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::lround would give
// -3.
std::int32_t roundHalfUp(double v)
{
    return static_cast<std::int32_t>(std::floor(v + 0.5));
}

// The sample a member adds to the data record.
std::string memberText(Painting& p, std::size_t member)
{
    const FormatDocument& doc = p.w.doc;
    const FmtObjectEntry& e = doc.entries()[member];
    const std::uint8_t kind = e.kind();
    if (e.source() == kSourceFixed && kind != kKindPeriod) {
        if (kind == kKindIncrement) return std::to_string(dataPartI32(p, member));
        return dataPartText(p, member);
    }
    const RecordView r = doc.record(member);
    const std::size_t recordLength = r.size() > kTextLengthAt + 1 ? r.u16(kTextLengthAt) : 0;
    const std::uint8_t charSet = r.size() > kCharSetAt ? r.u8(kCharSetAt) : 0;
    switch (kind) {
        case kKindText:
        case kKindCallout:
            return sampleOfCharType(e.flags, recordLength, charSet);
        case kKindBarcode:
        case kKindCounter:
        case kKindIncrement:
        case kKindPrintNumber:
        case kKindUnitNumber:
        case kKindScale:
            return digitSample(e.dataLength);
        case kKindDateTime:
        case kKindPeriod:
            return recordLength ? dateSample(p, member, recordLength) : std::string();
        case kKindImage:
        case kKindHistory:
        case kKindFunction:
        case kKindQrCode:
        case kKindPdf417:
        case kKindDataMatrix:
        case kKindReturnData:
        case kKindSubLabelMember:
            return letterSample(e.dataLength);
        case kKindCompute:
        case kKindTotal:
            // Byte 68 gives the digits before the point, and the point takes the place of a digit:
            // length 6 with 4 of them gives 1234.6.
            return decimalSample(recordLength, r.size() > 68 ? r.u8(68) : 0);
        default:
            return {};
    }
}

// Turns the 1-based row numbers of the slots into 0-based rows, in slot order. A 0 and a number
// above count are skipped: with 4 objects, slots 3, 0 and 5 give row 2 alone. The slots are read
// without a size check, so the caller must have checked the record's length.
std::vector<std::size_t> membersOf(const RecordView& r, std::size_t count)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        const std::uint16_t n = r.u16(kMembersAt + 2 * i);
        if (n != 0 && n <= count) rows.push_back(n - 1u);
    }
    return rows;
}

// One data record: each member's text quoted, inner quotes doubled (a
// double-byte character's bytes are never taken for one), separated.
std::string dataRecord(const std::vector<std::string>& texts, std::uint8_t separator, std::uint8_t quote)
{
    // With comma and double quote, the texts a"b and c become "a""b","c". A quote of 0 writes no
    // quotes; a separator of 0 or 1 writes no separators and leaves inner quotes single.
    std::string out;
    for (const std::string& text : texts) {
        if (quote) out += static_cast<char>(quote);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (platform::text::isLeadByte(c) && i + 1 < text.size()) {
                // The i++ and the loop's own step together pass over both bytes. A lead byte that
                // ends the text has no partner and is copied below like a single byte.
                out += text.substr(i++, 2);
                continue;
            }
            out += text[i];
            if (quote && separator > 1 && c == quote) out += text[i];
        }
        if (quote) out += static_cast<char>(quote);
        if (separator > 1) out += static_cast<char>(separator);
    }
    // Every text left a separator behind it, so one is taken off the end. An empty last text keeps
    // its place: without quotes, a and an empty text give a,, and then a, here.
    if (separator > 1 && !out.empty() && static_cast<unsigned char>(out.back()) == separator) out.pop_back();
    if (out.size() > kRecordRoom) out.resize(kRecordRoom);
    return out;
}

// The stored path: the designer's files name their sub-formats by the
// path they had when chosen; a relative one is taken from the format's
// own folder.
fs::path subFormatPath(const FormatDocument& doc, const RecordView& r)
{
    fs::path stored(r.text(kPathAt, std::min<std::size_t>(kPathArea, r.size() - kPathAt)));
    if (stored.empty() || stored.is_absolute() || doc.path().empty()) return stored;
    return doc.path().parent_path() / stored;
}

}  // namespace

fs::path subLabelPreviewPath(const fs::path& folder, const fs::path& format, std::uint16_t printerType, double zoom,
                             const std::string& memberParts)
{
    std::string base = format.filename().string();
    base = base.substr(0, base.find('.'));
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%03d%04d", printerType % 1000, static_cast<int>(zoom * 1000) % 10000);
    std::error_code ec;
    const fs::path whole = fs::absolute(format, ec).lexically_normal();
    const auto size = fs::file_size(format, ec);
    // Each of these calls resets ec, so the tests below see the outcome of this last one. For a
    // format that does not exist both numbers are hashed as 0.
    const auto time = fs::last_write_time(format, ec).time_since_epoch().count();
    std::uint64_t digest = fnv1a(whole.string());
    digest = fnv1a(std::to_string(ec ? 0 : size) + ":" + std::to_string(ec ? 0 : time), digest);
    char hex[20];
    std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(digest));
    return folder / (base + numbers + memberParts + hex + ".sub");
}

bool enginePreview(const SubLabelRender& r)
{
    if (YvOpenDezDll(nullptr, nullptr) != 1) return false;
    // The chain stops at the first call that returns -1, but the close below runs in either case
    // once the open has succeeded.
    bool ok = YvSetFmtDbs(r.format.string().c_str(), r.printerType) != -1 &&
              YvSetPrintData(r.record.c_str(), 0) != -1 &&
              YvPreviewLabel(r.widthDots, r.heightDots, r.target.string().c_str()) != -1;
    YvCloseDezDll();
    return ok && fs::exists(r.target);
}

void PaintSubLabelFnV(Painting& p, std::size_t row)
{
    FormatDocument& doc = p.w.doc;
    const RecordView r = doc.record(row);
    // This check covers the member slots, the rotation and the unsigned subtraction in
    // subFormatPath, none of which test the size again.
    if (r.size() <= kPathAt) return;
    const double zoom = p.printing ? 1.0 : (p.stretch ? 1.0 : p.w.zoom);
    std::uint8_t separator = ',', quote = 0, header = 0;
    LoadStopParamFnV(&separator, &quote, &header);

    const fs::path format = subFormatPath(doc, r);
    std::vector<std::string> texts;
    std::string parts;
    for (std::size_t member : membersOf(r, doc.count())) {
        texts.push_back(memberText(p, member));
        std::string part = texts.back();
        MakeFileNamePartFnSW(part);
        parts += part;
    }
    const fs::path folder = p.previewFolder.empty() ? fs::path(GetTempPathFnPUB()) : p.previewFolder;
    const std::uint16_t printerType = doc.header().condition.printerType;
    const fs::path preview = subLabelPreviewPath(folder, format, printerType, zoom, parts);

    // The sub-format has to be loaded before its header is read; on failure nothing is drawn.
    if (doc.LoadSubFormatFnSW(format) != 0) return;
    std::uint16_t setWidth = r.u16(kSetWidthAt), setHeight = r.u16(kSetHeightAt);
    const FmtHeader& sub = doc.subFormat().header;
    // The sheet size is not part of the preview's name, so the file is removed to force a new
    // rendering, and the new size is stored so that the next redraw finds the two equal.
    if (sub.sheetWidth != setWidth || sub.sheetHeight != setHeight) {
        std::error_code ec;
        fs::remove(preview, ec);
        Record w = doc.record(row);
        w.setU16(kSetWidthAt, sub.sheetWidth);
        w.setU16(kSetHeightAt, sub.sheetHeight);
        setWidth = sub.sheetWidth;
        setHeight = sub.sheetHeight;
    }
    const FmtHeader& h = doc.header();
    // Margins are added before scaling: x 105 with margin 10 at zoom 1.5 is 172.5 and becomes 173.
    const std::int32_t x = roundHalfUp((r.i16(kRecX) + h.leftMargin) * zoom),
                       y = roundHalfUp((r.i16(kRecY) + h.topMargin) * zoom), width = roundHalfUp(setWidth * zoom),
                       height = roundHalfUp(setHeight * zoom);
    const auto restore = [&] {
        SetHeadDpmFnV(p.w.density);
        SetDispRateFnV(zoom);
    };
    if (!fs::exists(preview)) {
        const SubLabelRender job{.format = format,
                                 .printerType = printerType,
                                 .record = dataRecord(texts, separator, quote),
                                 .widthDots = MmToDotFnSW(static_cast<std::int16_t>(width), p.w.density),
                                 .heightDots = MmToDotFnSW(static_cast<std::int16_t>(height), p.w.density),
                                 .target = preview};
        const bool made = p.renderPreview && p.renderPreview(job);
        // Comes before the failure exit, so that objects painted next find the density and rate of
        // the redraw again.
        restore();
        if (!made) {
            std::error_code ec;
            // A file left from a failed rendering would pass the exists test in the next redraw
            // and be drawn as a finished preview.
            fs::remove(preview, ec);
            return;
        }
    }
    // Position and frame are zoomed already; at the zoom rate they would be scaled twice.
    SetDispRateFnV(1.0);
    ImageObjectRec image{};
    image.x = static_cast<std::int16_t>(x);
    image.y = static_cast<std::int16_t>(y);
    image.frameWidth = static_cast<std::int16_t>(width);
    image.frameHeight = static_cast<std::int16_t>(height);
    image.rotation = r.u16(kRotationAt) % 4;
    const std::int16_t drawn = DrawImageFnSW(p.dc, &image, preview.string().c_str(), 0);
    restore();
    if (drawn == -1) {
        if (p.messages) p.messages->error(GetErrorCodeFnUW(), std::to_string(row + 1));
        Record w = doc.record(row);
        w.setI16(kRecWidth, 0);
        w.setI16(kRecHeight, 0);
        return;
    }
    // Dividing by the zoom takes the shape back to unzoomed units: the 173 of the example above
    // gives 115.3 and so 115. Right and bottom come from the size drawn, not from the frame.
    SetShapeRecFnV(p.w, row, kShapeImage, roundHalfUp(image.x / zoom), roundHalfUp(image.y / zoom),
                   roundHalfUp((image.x + image.drawnWidth) / zoom), roundHalfUp((image.y + image.drawnHeight) / zoom),
                   0, 0);
}

}  // namespace designer
