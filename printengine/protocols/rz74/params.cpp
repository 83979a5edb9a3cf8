/*
 * Keeps a printer port's settings as a block of fixed-width text fields, converts them to and from
 * a stored text with '#' between fields, and builds from them the parameter block of a print job.
 * Field places come from the head model, so each write has to keep its field's width or the later
 * ones would move. readSettings checks each stored field before it enters the block and falls back
 * to the defaults when one fails. RzBuildPrintParams lays the job's values over a copy of the
 * port's block, and setCopies then fills in the number of copies. The address functions at the end
 * convert between a 32-bit number and its two text forms.
 */
#include "printengine/protocols/rz74/params.h"

#include "printengine/protocols/rz74/frame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace printengine::protocols::rz74 {
namespace {

// Stored block bytes outside the numbered parameters (12 dot/mm offsets).
constexpr int kRibbonSave = 21, kErrorDisplay = 26, kRibbonWidth = 37, kRibbonRatio = 40;

// Clamps to what the width can show, so the field cannot outgrow its place: in 3 digits 1200
// becomes 999 and -5 becomes 000. Values that may be negative therefore must not go through here.
void put(std::string& block, int at, int width, long value)
{
    long top = 1;
    for (int i = 0; i < width; ++i) top *= 10;
    block.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(width),
                  digits(std::clamp(value, 0L, top - 1), width));
}

// A plus sign is written only where the default itself starts with one: 5 becomes "+05" for
// parameter 54 but "005" for 46, which is signed too. Negative values give "-05" in both.
std::string signedDigits(const ParamRow& r, long value)
{
    if (r.isSigned && r.fallback[0] == '+') {
        char text[16];
        std::snprintf(text, sizeof text, "%+0*ld", r.width, value);
        return text;
    }
    return digits(value, r.width);
}

}  // namespace

// There is always at least one field: empty text gives one empty field, and "a##b" gives three.
// The views point into the caller's text, which has to outlive them.
std::vector<std::string_view> splitFields(std::string_view text)
{
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t at = text.find('#');
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

namespace {

bool isHex8(std::string_view t)
{
    return t.size() == 8 &&
           std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<std::uint32_t> hexAddress(std::string_view text)
{
    // Checking the digits first means that stoul cannot throw. Text after the eighth character is
    // ignored, so a whole settings text can be passed in.
    if (text.size() < 8 || !isHex8(text.substr(0, 8))) return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(std::string(text.substr(0, 8)), nullptr, 16));
}

// The width must match exactly, so "7" fails for a two-digit parameter where "07" passes. Blanks
// are refused here, although field would read them. A row with low above high has no range and
// takes whatever digits have the right width.
bool fits(std::string_view t, int width, int low, int high, bool isSigned)
{
    if (static_cast<int>(t.size()) != width) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') continue;
        if (i == 0 && isSigned && (c == '-' || c == '+')) continue;
        return false;
    }
    const long v = field(t, 0, t.size());
    // field uses -1 for text it cannot read; only a signed field can hold a true -1.
    if (v == -1 && !isSigned) return false;
    return low > high || (v >= low && v <= high);
}

bool optionBit(const PrintCondition& c, int bit)
{
    return (c.option >> bit) & 1u;
}

std::string PortSettings::param(const HeadModel& m, int number) const
{
    const ParamRow* r = m.param(number);
    if (!r) return {};
    return block.substr(static_cast<std::size_t>(m.paramOffset(number)), static_cast<std::size_t>(r->width));
}

// -1 means that this head lacks the parameter, but a signed parameter can also hold -1.
long PortSettings::paramValue(const HeadModel& m, int number) const
{
    const std::string p = param(m, number);
    return p.empty() ? -1 : field(p, 0, p.size());
}

// Does not look at the row's low and high; that check is made when stored text is read. A false
// result means that this head has no such parameter and the block is unchanged.
bool PortSettings::setParam(const HeadModel& m, int number, long value)
{
    const ParamRow* r = m.param(number);
    if (!r) return false;
    block.replace(static_cast<std::size_t>(m.paramOffset(number)), static_cast<std::size_t>(r->width),
                  signedDigits(*r, value));
    return true;
}

PortSettings RzDefaultPortSettings(const HeadModel& m)
{
    PortSettings s;
    s.block.assign(static_cast<std::size_t>(m.blockSize), '0');
    s.block[static_cast<std::size_t>(m.at(kErrorDisplay))] = '1';
    // Five bytes cover two neighbouring fields: ribbon width "000" and, right after it, ribbon
    // ratio "10".
    s.block.replace(static_cast<std::size_t>(m.at(kRibbonWidth)), 5, "00010");
    s.block[static_cast<std::size_t>(m.at(kRibbonSave))] = '0';
    for (const ParamRow& r : m.params)
        s.block.replace(static_cast<std::size_t>(m.paramOffset(r.number)), static_cast<std::size_t>(r.width),
                        r.fallback);
    s.cutter = {.selected = '1', .own = m.ownCutterDefault, .external = m.externalCutterDefault};
    return s;
}

std::string settingsText(const HeadModel& m, const PortSettings& s)
{
    char head[16];
    std::snprintf(head, sizeof head, "%08X#", s.address);
    std::string out = head;
    const auto byteAt = [&](int offset12, std::size_t n) {
        return s.block.substr(static_cast<std::size_t>(m.at(offset12)), n);
    };
    out += byteAt(kErrorDisplay, 1) + "#" + byteAt(kRibbonWidth, 3) + "#" + byteAt(kRibbonRatio, 2) + "#";
    for (const ParamRow& r : m.params) {
        // 8 and 12 are worked out anew for each job in RzBuildPrintParams, so they are not stored.
        // readSettings has to skip the same two, or its fields would slip.
        if (r.number == 8 || r.number == 12) continue;
        out += s.param(m, r.number) + "#";
    }
    out += digits(s.x, 3) + "#" + digits(s.y, 3) + "#" + byteAt(kRibbonSave, 1);
    return out;
}

std::string cutterText(const CutterRecord& c)
{
    return std::string(1, c.selected) + "#" + digits(c.own, 3) + "#" + digits(c.external, 3);
}

std::optional<CutterRecord> readCutter(const HeadModel& m, std::string_view text)
{
    const std::vector<std::string_view> f = splitFields(text);
    if (f.size() != 3 || f[0].size() != 1 || (f[0][0] != '0' && f[0][0] != '1')) return std::nullopt;
    if (!fits(f[1], 3, 0, m.ownCutterMax, false) || !fits(f[2], 3, 0, m.externalCutterMax, false)) return std::nullopt;
    return CutterRecord{.selected = f[0][0], .own = int(field(f[1], 0, 3)), .external = int(field(f[2], 0, 3))};
}

// The address is read first, so that it survives even when the rest is refused. Text of eight
// characters or fewer holds at most the address and gives the defaults with state Short.
ReadSettings readSettings(const HeadModel& m, std::string_view text, std::string_view cutter)
{
    ReadSettings r{.settings = RzDefaultPortSettings(m), .state = TextState::Read, .why = {}};
    if (const auto a = hexAddress(text)) r.settings.address = *a;
    if (text.size() <= 8) {
        r.state = TextState::Short;
        return r;
    }
    // Starts again from the defaults, because r may already hold some of the fields: a damaged
    // text is never taken over in part.
    const auto damaged = [&](std::string why) {
        ReadSettings d{.settings = RzDefaultPortSettings(m), .state = TextState::Damaged, .why = std::move(why)};
        d.settings.address = r.settings.address;
        return d;
    };
    const std::vector<std::string_view> f = splitFields(text);
    // Four leading fields, the parameters without 8 and 12, and three at the end: 4 + 80 + 3 = 87
    // for the 12-dot head, 85 for the 24-dot one. The indexing below relies on this count.
    const std::size_t expected = 4 + (m.params.size() - 2) + 3;
    if (f.size() != expected)
        return damaged("the text has " + std::to_string(f.size()) + " fields, not " + std::to_string(expected));
    if (!isHex8(f[0])) return damaged("the address is not eight hex digits");
    PortSettings& s = r.settings;
    if (!fits(f[1], 1, 0, 1, false)) return damaged("the error-display flag");
    if (!fits(f[2], 3, 0, 130, false)) return damaged("the ribbon width");
    if (!fits(f[3], 2, 0, 10, false)) return damaged("the ribbon save ratio");
    s.block[static_cast<std::size_t>(m.at(kErrorDisplay))] = f[1][0];
    s.block.replace(static_cast<std::size_t>(m.at(kRibbonWidth)), 3, f[2]);
    s.block.replace(static_cast<std::size_t>(m.at(kRibbonRatio)), 2, f[3]);
    std::size_t i = 4;
    for (const ParamRow& p : m.params) {
        if (p.number == 8 || p.number == 12) continue;
        const std::string_view v = f[i++];
        if (!fits(v, p.width, p.low, p.high, p.isSigned))
            return damaged("parameter " + std::to_string(p.number) + " (\"" + std::string(v) + "\")");
        s.block.replace(static_cast<std::size_t>(m.paramOffset(p.number)), static_cast<std::size_t>(p.width), v);
    }
    const int limit = m.positionLimit;
    if (!fits(f[i], 3, -limit, limit, true)) return damaged("the X adjustment");
    if (!fits(f[i + 1], 3, -limit, limit, true)) return damaged("the Y adjustment");
    if (!fits(f[i + 2], 1, 0, 1, false)) return damaged("the ribbon saver flag");
    s.x = int(field(f[i], 0, 3));
    s.y = int(field(f[i + 1], 0, 3));
    s.block[static_cast<std::size_t>(m.at(kRibbonSave))] = f[i + 2][0];
    if (const auto c = readCutter(m, cutter)) {
        s.cutter = *c;
    } else {
        return damaged("the cutter distances (\"" + std::string(cutter) + "\")");
    }
    return r;
}

// Either pointer may be null and leaves its defaults in place. fmt needs at least 86 bytes; memcpy
// reads the two-byte values without asking for alignment.
JobFields jobFieldsOf(const std::uint8_t* fmt, const PrintCondition* condition)
{
    JobFields j;
    if (fmt) {
        std::memcpy(&j.labelWidth, fmt + 36, 2);
        std::memcpy(&j.labelLength, fmt + 38, 2);
        std::memcpy(&j.length84, fmt + 84, 2);
    }
    if (condition) j.condition = *condition;
    return j;
}

// port.block is the base and the job's values go over a copy, so one job's choices do not stay in
// the port; only parameter 81 is written back. The length appears twice, at 4 and in the last
// bytes, with the digits of the head: 100 mm is "1200" or "02400".
std::string RzBuildPrintParams(const HeadModel& m, const JobFields& job, PortSettings& port)
{
    std::string b = port.block;
    const PrintCondition& c = job.condition;
    const int length = RzScale(job.labelLength, m.scale);
    put(b, 0, 4, RzScale(job.labelWidth, m.scale));
    put(b, 4, m.lengthDigits, length);
    put(b, m.at(8), m.plus84Digits, RzScale(job.length84, m.scale));
    put(b, m.at(11), 3, std::clamp<int>(c.speed, job.lowestSpeed, job.highestSpeed));
    put(b, m.at(14), 3, std::clamp<int>(c.contrast, 1, 99));
    // Block byte of each option bit.
    constexpr std::pair<int, int> kBits[] = {{17, 0}, {18, 3}, {19, 4},  {20, 5}, {22, 2},
                                             {23, 1}, {24, 8}, {25, 10}, {46, 7}};
    for (const auto& [at, bit] : kBits) b[static_cast<std::size_t>(m.at(at))] = optionBit(c, bit) ? '1' : '0';
    // Written without put, which would turn a negative adjustment into 0.
    b.replace(static_cast<std::size_t>(m.at(27)), 3, digits(port.x, 3));
    b.replace(static_cast<std::size_t>(m.at(30)), 3, digits(port.y, 3));
    put(b, m.at(42), 4, (c.cutNum == 0 || c.cutNum > 9999) ? 9999 : c.cutNum);
    PortSettings sent = port;
    sent.block = b;
    sent.setParam(m, 8, m.condValue.apply(c.override2));
    sent.setParam(m, 9, m.condValue.apply(c.override3));
    sent.setParam(m, 12, m.cutPosition.apply(c.override1));
    // The external distance needs all three: the external cutter selected and option bits 3 and 10
    // set. Otherwise the own distance is sent.
    const bool external = port.cutter.selected == '0' && optionBit(c, 3) && optionBit(c, 10);
    sent.setParam(m, 11, external ? port.cutter.external : port.cutter.own);
    sent.setParam(m, 80, 0);
    sent.setParam(m, 81, m.headWidth);
    port.setParam(m, 81, m.headWidth);
    put(sent.block, m.blockSize - m.lengthDigits, m.lengthDigits, length);
    return sent.block;
}

void setCopies(const HeadModel& m, std::string& block, std::uint32_t copies)
{
    // The limit is applied before the value becomes a long, which may have 32 bits and would make
    // a very large count negative, and put would then write 0000.
    put(block, m.at(33), 4, copies >= 10000 ? 9999 : copies);
}

std::string addressText(std::uint32_t a)
{
    char t[20];
    std::snprintf(t, sizeof t, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    return t;
}

std::string addressDigits(std::uint32_t a)
{
    char t[16];
    std::snprintf(t, sizeof t, "%03u%03u%03u%03u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    return t;
}

// Takes the form addressDigits writes, highest byte first. Each step shifts the earlier parts up
// by 8 bits: after the parts 1 and 2, a is 0x0102.
std::optional<std::uint32_t> addressOfDigits(std::string_view twelve)
{
    if (twelve.size() != 12) return std::nullopt;
    std::uint32_t a = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const long part = field(twelve, i * 3, 3);
        if (part < 0 || part > 255) return std::nullopt;
        a = (a << 8) | static_cast<std::uint32_t>(part);
    }
    return a;
}

std::optional<std::uint32_t> addressOfText(std::string_view dotted)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t dot = dotted.find('.');
        parts.push_back(dotted.substr(0, dot));
        if (dot == std::string_view::npos) break;
        dotted.remove_prefix(dot + 1);
    }
    if (parts.size() != 4) return std::nullopt;
    std::uint32_t a = 0;
    for (std::string_view part : parts) {
        // Leaves one to three plain digits, so field cannot return a negative value and only the
        // upper limit remains to be tested.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        const long v = field(part, 0, part.size());
        if (v > 255) return std::nullopt;
        a = (a << 8) | static_cast<std::uint32_t>(v);
    }
    return a;
}

}  // namespace printengine::protocols::rz74
