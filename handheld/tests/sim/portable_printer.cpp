/*
 * Takes the place of a portable printer in tests: print hands the command bytes to readPage, which
 * parses them strictly from front to back into positioned items, and drawPage can later turn such
 * a page into an image. The kit calls share the powered and connected flags, so a job is accepted
 * only after power and then open have succeeded. Readable jobs collect in pages, the reasons for
 * unreadable ones in faults.
 */
#include "portable_printer.h"

#include "platform/text.h"

#include <QFont>
#include <QPainter>

#include <zint.h>

namespace handheld::sim {
namespace {

constexpr std::string_view kHeader = "\x1B\x40\x1C\x43\x01\x1D\x45\x03\x1C\x39\x6F\x1B\x4C";

// A cursor over the command bytes. take moves on only when the expected bytes match, so a caller
// can try one command after another at the same place; byte and word give nothing, and stay where
// they are, when too few bytes are left.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool take(std::string_view expected)
    {
        if (b_.substr(at_, expected.size()) != expected) return false;
        at_ += expected.size();
        return true;
    }
    std::optional<int> byte() { return at_ < b_.size() ? std::optional<int>(static_cast<unsigned char>(b_[at_++])) : std::nullopt; }
    std::optional<int> word()
    {
        if (at_ + 2 > b_.size()) return std::nullopt;
        // Low byte first: 0x40 0x02 reads as 576.
        const int v = static_cast<unsigned char>(b_[at_]) | static_cast<unsigned char>(b_[at_ + 1]) << 8;
        at_ += 2;
        return v;
    }
    std::string_view rest() const { return b_.substr(at_); }
    void skip(std::size_t n) { at_ += n; }
    std::size_t at() const { return at_; }

private:
    std::string_view b_;
    std::size_t at_ = 0;
};

int symbologyOf(char letter)
{
    switch (letter) {
    case 'A': return BARCODE_UPCA;
    case 'B': return BARCODE_UPCE;
    // Both letters map to one symbology, as libzint picks EAN-8 or EAN-13 by the length of the
    // data.
    case 'C': return BARCODE_EANX;
    case 'D': return BARCODE_EANX;
    case 'F': return BARCODE_C25INTER;
    case 'G': return BARCODE_CODABAR;
    // Any letter not listed is drawn as Code 39, among them 'E', the default of PageItem.
    default: return BARCODE_CODE39;
    }
}

}  // namespace

// Follows one fixed order of commands, so a command that is valid but out of place also fails. The
// first mismatch ends the reading, and the items found up to then are not returned.
std::optional<Page> readPage(std::string_view bytes, std::string* why)
{
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return std::nullopt;
    };
    Reader r(bytes);
    if (!r.take(kHeader)) return fail("no header");
    Page page;
    if (!r.take("\x1B\x63")) return fail("no page block");
    const auto p = r.byte();
    // The length is given because the command contains a zero byte, at which a plain literal would
    // end.
    if (!r.take(std::string_view("\x1D\x41\x00", 3))) return fail("no gap command");
    r.skip(1);
    if (!r.take("\x1B\x57")) return fail("no page area");
    const auto x0 = r.word();
    r.skip(2);
    const auto w = r.word(), h = r.word();
    if (!p || !x0 || !w || !h) return fail("short page block");
    page.width = *w;
    page.height = *h;
    // The byte read after the page command decides which sequence must close the page.
    const std::string_view end = *p == 0x45 ? std::string_view("\x1D\x3C") : std::string_view("\x0C");
    while (!r.rest().empty()) {
        // The end must be all that is left; bytes behind it are read as a further item and fail.
        if (r.rest() == end) return page;
        PageItem item;
        if (!r.take("\x1D\x24")) return fail("an item without its vertical position");
        const auto y = r.word();
        if (!r.take("\x1B\x24")) return fail("an item without its horizontal position");
        const auto x = r.word();
        if (!x || !y) return fail("short position");
        item.x = *x;
        item.y = *y;
        if (r.take("\x1D\x65")) {
            item.kind = PageItem::Barcode;
            const auto narrow = r.byte(), wide = r.byte();
            if (!r.take("\x1D\x68")) return fail("no bar height");
            const auto bh = r.byte();
            if (!r.take("\x1D\x6B")) return fail("no barcode command");
            const auto m = r.byte(), n = r.byte();
            // Barcode data is counted, not delimited, so it may hold any byte values; the count
            // must fit into what is left.
            if (!narrow || !wide || !bh || !m || !n || r.rest().size() < static_cast<std::size_t>(*n))
                return fail("short barcode");
            item.narrow = *narrow;
            item.wide = *wide;
            item.barHeight = *bh;
            item.letter = static_cast<char>(*m);
            item.bytes = std::string(r.rest().substr(0, static_cast<std::size_t>(*n)));
            r.skip(static_cast<std::size_t>(*n));
        } else if (r.take("\x1B\x21")) {
            r.skip(1);
            if (!r.take("\x1C\x21")) return fail("no kanji mode");
            r.skip(1);
            if (!r.take("\x1D\x21")) return fail("no size");
            const auto s = r.byte();
            r.skip(2);  // reverse or not
            if (!r.take("\x1B\x7B")) return fail("no upside-down byte");
            r.skip(1);
            if (!r.take("\x1C\x26") && !r.take("\x1C\x2E")) return fail("no character set");
            if (!s) return fail("short text");
            // Only the low four bits set the height, in steps of 24 dots: 0x11 gives 48.
            item.height = 24 * ((*s & 0x0F) + 1);
            // The text runs to the next item or the end.
            const std::string_view rest = r.rest();
            std::size_t stop = rest.find("\x1D\x24");
            // With no further item, the text ends where the closing sequence should begin: "ABC"
            // and a one-byte end are 4 bytes, so stop is 3. The loop then checks that end itself.
            // The min keeps the unsigned subtraction from wrapping on a very short rest.
            if (stop == std::string_view::npos) stop = rest.size() - std::min(rest.size(), end.size());
            item.bytes = std::string(rest.substr(0, stop));
            r.skip(stop);
        } else {
            return fail("an item of no known kind");
        }
        page.items.push_back(item);
    }
    return fail("no end of page");
}

// Drawing text needs a running QGuiApplication, as Qt's fonts depend on it.
QImage drawPage(const Page& page)
{
    // At least one dot each way, since a QImage without size is null and cannot be painted on.
    QImage image(std::max(page.width, 1), std::max(page.height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Text) {
            QFont font("IPAGothic");
            font.setPixelSize(std::max(item.height, 8));
            painter.setFont(font);
            painter.drawText(item.x, item.y, QString::fromStdString(platform::text::utf8(item.bytes)));
            continue;
        }
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = symbologyOf(item.letter);
        symbol->show_hrt = 0;
        symbol->option_2 = 0;
        const int failed = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(item.bytes.data()),
                                           static_cast<int>(item.bytes.size()));
        // Results below ZINT_ERROR are warnings that still leave a usable symbol. A barcode that
        // cannot be encoded is simply missing from the image. The base line is the foot of the
        // bars, so y 200 and height 80 start at 120.
        if (failed < ZINT_ERROR) {
            // Module by module: a dark module is narrow dots wide.
            const int top = item.y - item.barHeight;
            for (int row = 0; row < symbol->rows; ++row)
                for (int col = 0; col < symbol->width; ++col)
                    if (symbol->encoded_data[row][col / 8] & (1 << (col % 8)))
                        painter.fillRect(item.x + col * item.narrow, top, item.narrow, item.barHeight, Qt::black);
        }
        ZBarcode_Delete(symbol);
    }
    return image;
}

// Any code other than kPowerOn switches off, which also drops the connection; powering on again
// does not bring it back.
int PortablePrinter::power(int code)
{
    powered = code == kPowerOn;
    if (!powered) connected = false;
    return 0;
}

// Connects only to the exact address, and a failed attempt also ends a connection that was open
// before.
bool PortablePrinter::open(const std::string& to, int& error)
{
    connected = powered && to == address;
    error = connected ? 0 : 2;
    return connected;
}

// Bytes that are no page still count as printed, with error 0, so a test must look at faults to
// notice them.
bool PortablePrinter::print(std::span<const std::uint8_t> bytes, int& error)
{
    if (!connected) return (error = 3), false;
    const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string why;
    if (std::optional<Page> page = readPage(file, &why))
        pages.push_back(std::move(*page));
    else
        faults.push_back(why);
    error = 0;
    return true;
}

bool PortablePrinter::sense(int& error)
{
    error = connected ? 0 : 3;
    return connected;
}

void PortablePrinter::close(int& error)
{
    connected = false;
    error = 0;
}

// Answers with the address whether or not the printer is powered.
bool PortablePrinter::find(std::string& found, int& error)
{
    found = address;
    error = 0;
    return true;
}

}  // namespace handheld::sim
