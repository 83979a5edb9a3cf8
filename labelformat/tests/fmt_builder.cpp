#include "fmt_builder.h"

#include "common/yvlib.h"
#include "platform/text.h"

#include <cstring>

namespace labelformat::testing {

void put16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

void putText(std::string& b, std::size_t at, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), text.size());
    b[at + text.size()] = '\0';
}

std::uint16_t get16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::uint32_t get32(const std::string& b, std::size_t at)
{
    return get16(b, at) | static_cast<std::uint32_t>(get16(b, at + 2)) << 16;
}

const std::uint16_t kFixedPart[32] = {0, 128, 64, 0,   128, 128, 32, 0, 128, 128, 128, 0,  0,  128, 0, 192,
                                      0, 192, 0,  128, 64,  64,  2,  0, 18,  0,   64,  92, 14, 0,   0, 0};

std::string placed(std::size_t size, std::int16_t x, std::int16_t y)
{
    std::string r(size, '\0');
    if (size >= 8) {
        put16(r, 4, static_cast<std::uint16_t>(x));
        put16(r, 6, static_cast<std::uint16_t>(y));
    }
    return r;
}

std::string build(const Spec& spec)
{
    std::string data;
    std::string table;
    for (const Object& o : spec.objects) {
        std::string e(16, '\0');
        put16(e, 0, o.kindSource);
        put16(e, 2, o.flags);
        put16(e, 4, o.dataLength);
        put16(e, 6, static_cast<std::uint16_t>(o.record.size()));
        put32(e, 8, static_cast<std::uint32_t>(o.kindSource ? data.size() : 0));
        e[12] = static_cast<char>(o.option);
        table += e;
        data += o.record;
    }
    std::string h(1024, '\0');
    h[0] = 'F';
    h[1] = '3';
    put16(h, 2, static_cast<std::uint16_t>(spec.objects.size()));
    put32(h, 4, static_cast<std::uint32_t>(1024 + table.size() + data.size()));
    if (!spec.password.empty()) putText(h, 8, spec.password);
    put32(h, 32, static_cast<std::uint32_t>(data.size()));
    put16(h, 36, spec.sheetWidth);
    put16(h, 38, spec.sheetHeight);
    put32(h, 40, static_cast<std::uint32_t>(spec.counter1));
    put32(h, 44, static_cast<std::uint32_t>(spec.counter2));
    put32(h, 48, 1);
    put32(h, 52, 1);
    put32(h, 64, 9999);
    put32(h, 68, 9999);
    put16(h, 72, spec.rows);
    put16(h, 74, spec.columns);
    put16(h, 86, 0xFFFF);  // no inserted label
    for (std::size_t l = 0; l < spec.links.size() && l < 3; ++l) {
        std::size_t at = 88 + 256 * l;
        putText(h, at, spec.links[l]);
        std::size_t user = at + spec.links[l].size() + 1;
        putText(h, user, "user" + std::to_string(l + 1));
        putText(h, user + 20, "pw" + std::to_string(l + 1));
    }
    put16(h, 856, spec.printerType);
    put16(h, 858, spec.speed);
    put16(h, 860, spec.contrast);
    put16(h, 862, 1);
    h[864] = 1;
    h[865] = 80;
    put16(h, 868, spec.optionValue);
    put16(h, 872, spec.secondOptionValue);
    put32(h, 876, 0x2034);
    put16(h, 882, 1);
    h[884] = static_cast<char>(spec.marker);
    h[885] = 100;
    putText(h, 888, "Label printer");
    std::string out = h + table + data;
    for (const std::string& image : spec.images) {
        std::string n(4, '\0');
        put32(n, 0, static_cast<std::uint32_t>(image.size()));
        out += n + image;
    }
    return out;
}

std::string bmp(int width, int height, std::uint8_t shade)
{
    const int row = (width * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<std::size_t>(row) * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, static_cast<std::uint32_t>(row * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            b[54 + static_cast<std::size_t>(y * row + x)] = static_cast<char>(shade + x);
    return b;
}

namespace {

Object object(std::uint8_t kind, std::uint16_t source, std::size_t extra)
{
    Object o;
    o.kindSource = static_cast<std::uint16_t>(kind | source);
    o.flags = 0x80;
    o.record = placed(std::max<std::size_t>(kFixedPart[kind] + extra, 12), 100, 300);
    return o;
}

}  // namespace

Spec everyKind()
{
    Spec s;
    for (std::uint8_t kind = 1; kind < 32; ++kind) {
        if (kind == 23) continue;  // no object of that kind is ever made
        Object o = object(kind, 0x80, 0);
        if (kind == 1) {
            o = object(kind, 0x00, 16);
            putText(o.record, 128, "ABC");
            put16(o.record, 66, 3);
            o.dataLength = 3;
        }
        if (kind == 2) {
            o = object(kind, 0x40, 4);
            put16(o.record, 64, 1);  // refers to the text
        }
        if (kind == 6) {
            o = object(kind, 0x00, 144);
            put32(o.record, 0, 0x20);
            putText(o.record, 32, "C:\\Labels\\logo.bmp");
        }
        if (kind == 8) {
            o = object(kind, 0x80, 270);
            o.record[74] = 1;
            putText(o.record, 148, "#1+#2*3");
        }
        if (kind == 28) {
            o = object(kind, 0x80, 0);
            put16(o.record, 2, 1);
            put16(o.record, 4, 2);
        }
        s.objects.push_back(o);
    }
    // A second embedded image, last in the table.
    Object second = object(6, 0x00, 144);
    put32(second.record, 0, 0x20);
    putText(second.record, 32, "C:\\Labels\\mark.bmp");
    s.objects.push_back(second);
    s.images = {bmp(4, 3, 10), bmp(2, 2, 200)};
    s.links = {"[Source] Table", "C:\\Dat\\ITEM.DBS", "[Other] Sheet"};
    return s;
}

int boxNumber(const platform::ui::MessageRequest& box)
{
    for (int number : {40004, 40013, 40015, 40016, 40017, 40019, 40020, 40021, 40044, 40047, 40059, 40105,
                       40110, 40130, 40240, 40285, 40294, 40820, 40430, 40826, 40900, 50018, 50024, 50049}) {
        char text[512];
        if (LoadStringFnI(static_cast<std::uint16_t>(number), text, sizeof text) <= 0) continue;
        std::string utf8 = platform::text::utf8(text);
        if (box.text.compare(0, utf8.size(), utf8) == 0) return number;
    }
    return 0;
}

std::vector<int> boxNumbers(const platform::ui::ScriptedResponder& r)
{
    std::vector<int> out;
    for (const auto& box : r.shown()) out.push_back(boxNumber(box));
    return out;
}

}  // namespace labelformat::testing
