/*
 * Works out the numbered 16-bit parameters for a printer type and packs them into a command.
 * uploadPairs builds one Upload, whose constructor derives the values several rules share, then
 * emits the type's opening pairs, the table rows in their order, and the drive, temperature and
 * closing groups. Many values come straight from the tuning table through P(n); others depend on
 * label size, speed, temperature, option bits and type. uploadCommand lays the pairs out as bytes,
 * and UploadMemory picks the command code by comparing with the last upload it was told to
 * remember. initPairs is a separate short list that needs no Upload.
 */
#include "printengine/protocols/portprn/params.h"

#include <algorithm>
#include <array>

namespace printengine::protocols::portprn {

namespace {

bool oneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool rz8(int type)
{
    return oneOf(type, {5, 11});
}
bool rz7Family(int type)  // the card heads whose width curve and S pair 88 apply
{
    return oneOf(type, {4, 7, 8, 10, 12, 13});
}
bool rz600(int type)
{
    return oneOf(type, {12, 13});
}

// One upload, with the values several rules share worked out once.
struct Upload {
    // A reference, so the inputs must outlive the Upload.
    const UploadInputs& in;
    // wmm is the width in whole millimetres, m the dots moved from the length to the gap, and x an
    // addition to parameters 8 and 9. s, v and c5 feed parameters 23, 24 and 5, and extra goes
    // back to the caller.
    int wmm, m, x, s, v, c5, extra;

    std::int32_t P(int n) const { return in.tuning[static_cast<std::size_t>(n)]; }
    explicit Upload(const UploadInputs& i);

private:
    int sValue() const;
    int vValue() const;
    int contrastValue(int& extraOut) const;
};

// (100 - x) x 655: 65500 - 655 x, sent as 16 bits.
std::int32_t inverse(std::int32_t x)
{
    return (100 - x) * 655;
}

std::int32_t per256(std::int32_t x)
{
    // Percent to 256ths, cut toward zero: 100 gives 256, 33 gives 84.
    return x * 256 / 100;
}

// The unsigned curve of the S and V values: hi at 128 mm, lo at 40 mm.
std::uint16_t widthCurve(std::int32_t hi, std::int32_t lo, int wmm)
{
    const std::uint32_t d = static_cast<std::uint32_t>(hi - lo);
    // The two quotients are cut separately. With hi = 60 and lo = 40, a width of 128 gives 60 - 29
    // + 29 = 60 and a width of 40 gives 60 - 29 + 9 = 40.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(hi) - d * 128u / 88u +
                                      d * static_cast<std::uint32_t>(wmm) / 88u);
}

Upload::Upload(const UploadInputs& i) : in(i)
{
    // wmm comes first because x, s and v are worked out from it.
    wmm = in.widthTenths / 10;
    // res counts dots per 10 mm, so res / 10 is one millimetre. At res 80 a gap of 5 dots gives m
    // = 8: parameter 2 loses 8 dots and parameter 3 gains them, which keeps their sum.
    m = (in.options & 0x2) && in.gapDots < in.res / 10 ? in.res / 10 : 0;
    x = in.type == 9 && (in.options & 0x10) ? (wmm - 40) * (P(99) - P(98)) / 40 + P(98) : 0;
    s = sValue();
    v = vValue();
    c5 = contrastValue(extra);
}

int Upload::sValue() const
{
    // Type 9 has its own line, from 40 to 80 mm instead of 40 to 128, and its result is a byte
    // that is never 0.
    if (in.type == 9) return InterpByWidthFnUB(wmm, P(18), P(94));
    return widthCurve(P(18), P(94), wmm);
}

int Upload::vValue() const
{
    if (!rz7Family(in.type)) return P(19);
    if (in.options & 0x400) return CalcWidthOffsetFnV(P(106), P(107), in.temperature, in.speed, wmm);
    const std::uint32_t d = static_cast<std::uint32_t>(P(19) - P(109));
    // P(19) at 128 mm, P(109) at 40 mm. This divides once where widthCurve divides twice, so the
    // two can differ by one: for a difference of 1 at 87 mm nothing is taken off here, but
    // widthCurve takes off 1.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(P(19)) -
                                      d * static_cast<std::uint32_t>(128 - wmm) / 88u);
}

int Upload::contrastValue(int& extraOut) const
{
    extraOut = in.extra;
    if (rz600(in.type)) {
        // The capped extra is also what the caller gets back. Contrast 10 with extra 9 uses 7 and
        // gives 10 + 14 - 6 = 18.
        extraOut = std::min(in.extra, 7);
        return std::max(0, in.contrast + 2 * extraOut - 6);
    }
    if (in.type != 9 && (in.options & 0x1) && in.temperature < 25 && P(105) < 0) {
        // k is negative or 0, as P(105) between -999 and -1 divides to 0. Below 25 degrees the
        // contrast rises by -k a degree: k = -2, contrast 20 and 10 degrees give y = 70, then 70 -
        // 20 = 50.
        const int k = P(105) / 1000;
        const int y = std::clamp(in.contrast - k * 25, 0, 99);
        return k * in.temperature + y;
    }
    return in.contrast;
}

std::int32_t optionWord(const Upload& u)
{
    const std::uint32_t f = u.in.options;
    const std::int32_t p22 = u.P(22);
    // The mask passes bits 0x1, 0x8, 0x10, 0x20, 0x40 and 0x100 through. Bits 0x2 and 0x4 change
    // places below, so they must not be in it.
    std::uint32_t o = f & 0x179;
    if (f & 0x2) o |= 0x4;
    if (f & 0x4) o |= 0x2;
    if (p22 & 0x1) o |= 0x1000;
    if (p22 & 0x2) o |= 0x2000;
    if (p22 & 0x4) o |= 0x8000;
    if (p22 & 0x8) o |= 0x80;
    // Bit 0x100 survives only for a label longer than 25 mm with labelCut set and option 0x20
    // clear.
    const bool cut = u.in.lengthDots > u.in.res * 25 / 10 && u.in.labelCut && !(f & 0x20);
    if (!cut) o &= ~0x100u;
    if (rz8(u.in.type)) o |= 0x200;
    return static_cast<std::int32_t>(o);
}

std::int32_t widthDotsValue(const Upload& u)
{
    // A label without a width counts as 12.8 mm.
    const int dots = u.in.widthTenths == 0 ? (128 * u.in.res + 50) / 100 : u.in.widthDots;
    // Rounded up to a multiple of 16: 100 dots become 112.
    return (dots + 15) / 16 * 16;
}

std::int32_t param36(const Upload& u)
{
    if (rz8(u.in.type)) return u.in.feeding && (u.in.options & 0x10) ? u.P(54) : u.P(87);
    if (u.in.type == 9) return InterpByWidthFnUW(u.wmm, u.P(97), u.P(96));
    return u.P(54);
}

std::int32_t param88(const Upload& u)
{
    // Type 9 picks one of two values at 60 mm; the other types send the same value as parameter
    // 23.
    if (u.in.type == 9) return inverse(PickByWidthFnUB(u.wmm, u.P(101), u.P(100)));
    return inverse(u.s);
}

// Parameters 48 and 49: the share of a long label, or fixed for a short one.
std::int32_t longShare(const Upload& u, int position, bool withGap)
{
    const UploadInputs& in = u.in;
    // Up to 5 mm counts as short. Above that the share is never less than 2 mm: at res 80 that is
    // 16 dots, so a 100-dot label at 10 percent gives 16, not 10.
    if (in.lengthDots <= in.res * 5 / 10) return withGap ? in.gapDots + 10 : 10;
    const std::int32_t share = std::max(in.lengthDots * u.P(position) / 100, in.res * 2 / 10);
    return withGap ? share + in.gapDots : share;
}

// The ten drive values (parameters 151-160) before their x 256 / 100.
std::array<std::int32_t, 10> driveValues(const Upload& u)
{
    const UploadInputs& in = u.in;
    std::array<std::int32_t, 10> out{};
    auto Q = [&](int i) { return u.P(23 + i); };
    if (rz8(in.type)) {
        // A feed counts as speed 65. These types get one value in all ten places, capped at 80:
        // speed 100 with P(90) = 20 and P(91) = 30 gives 50.
        const std::uint32_t b = in.feeding ? 65u : static_cast<std::uint32_t>(in.speed);
        std::int32_t d = static_cast<std::int32_t>(
            (b * static_cast<std::uint32_t>(u.P(90)) + static_cast<std::uint32_t>(u.P(91)) * 100u) / 100u);
        if (in.feeding) d -= u.P(75);
        out.fill(std::min(d, 80));
        return out;
    }
    if (in.feeding) {
        out.fill(std::max(Q(0) - u.P(75), 0));
        return out;
    }
    const auto s16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
    const std::int16_t k = s16(u.P(74));
    // A percentage that is 100 at 25 degrees; k = 10 at 35 degrees gives 90.
    const std::int32_t f = 100 - k * (in.temperature - 25) / 10;
    const std::int32_t dmm = in.drawingWidthDots * 10 / in.res;
    const std::int16_t a = s16(Q(0) - u.P(70));
    const bool narrow = in.drawingWidthDots < in.res * 128 / 10;
    // r is the base of the width line, so that r + a * dmm / 88 gives Q(0) at 128 mm and P(70) at
    // 40 mm.
    std::int16_t r = s16(Q(0) - a * 128 / 88);
    for (int i = 0; i < 10; ++i) {
        std::int16_t w = 0;
        if (in.speed >= 150) {
            if (!narrow) {
                w = s16(Q(i));
            } else {
                // Moves the base by the step between neighbouring values. It builds on the round
                // before, so the loop has to run in order.
                if (i > 0) r = s16(r + Q(i) - Q(i - 1));
                w = s16(r + a * dmm / 88);
            }
        } else {
            const std::int16_t e = s16(Q(0) - u.P(69));
            // Below speed 150 the value drops in a line, by the whole of e at 70; there the first
            // value is P(69).
            w = s16(Q(i) - e + e * (in.speed - 70) / 80);
            if (narrow) {
                // The speed drop goes into r once, at i = 0, and the later rounds inherit it
                // through r.
                r = i == 0 ? s16(r - (Q(0) - w)) : s16(r + Q(i) - Q(i - 1));
                w = s16(r + a * dmm / 88);
            }
        }
        // The product is cut to 16 bits before the division, so w * f has to stay within 32767 for
        // the percentage to hold.
        out[static_cast<std::size_t>(i)] = std::max(s16(w * f) / 100, 0);
    }
    return out;
}

// Parameters 161-170 before their x 256 / 100 (a feed sends 130 as it is).
std::int32_t temperatureValue(const Upload& u, int i)
{
    // P(73) is divided first, so its remainder is lost: 12 counts as 2 a degree, and 10 degrees
    // above 25 add 20.
    return std::max(0, u.P(73) / 5 * (u.in.temperature - 25) + u.P(33 + i));
}

using Rule = std::int32_t (*)(const Upload&);
using Sent = bool (*)(int type);

// One parameter and how to get its value. Rows are sent in table order, and those whose sent test
// refuses the type are left out.
struct ParameterRow {
    std::uint8_t number;
    Rule value;
    Sent sent = nullptr;  // null: every type
};

// clang-format off
const ParameterRow kParameters[] = {
    {1, widthDotsValue},
    {2, [](const Upload& u) { return u.in.lengthDots - u.m; }},
    {3, [](const Upload& u) { return u.in.gapDots + u.m; }},
    {4, [](const Upload& u) { return u.in.speed * u.in.res / 10; }},
    {5, [](const Upload& u) { return std::int32_t{u.c5}; }},
    {6, [](const Upload& u) { return std::int32_t{u.in.cutCount}; }},
    {7, optionWord},
    {8, [](const Upload& u) { return u.P(5) + u.x; }},
    {9, [](const Upload& u) { return u.P(6) + u.x; }},
    {10, [](const Upload& u) { return u.P(7); }},
    {11, [](const Upload& u) { return u.P(8); }},
    {12, [](const Upload& u) { return u.in.conditionOffset12 ? u.in.conditionOffset12 - 1 : u.P(9); }},
    {13, [](const Upload& u) { return u.P(3); }},
    {15, [](const Upload& u) { return u.P(2); }},
    {16, [](const Upload& u) { return u.P(1); }},
    {17, [](const Upload& u) { return u.P(10); }},
    {18, [](const Upload& u) { return u.P(12); }},
    {19, [](const Upload& u) { return u.P(11); }},
    {20, [](const Upload& u) { return u.P(13); }},
    {21, [](const Upload& u) { return u.P(14); }},
    {22, [](const Upload& u) { return u.P(15); }},
    {23, [](const Upload& u) { return inverse(u.s); }},
    {24, [](const Upload& u) { return inverse(u.v); }},
    {25, [](const Upload& u) { return inverse(u.in.setIndex ? 20 : u.P(20)); }},
    {26, [](const Upload& u) { return inverse(u.P(21)); }},
    {27, [](const Upload& u) { return std::int32_t{u.in.copies}; }},
    {33, [](const Upload& u) { return per256(u.P(51)); }},
    {34, [](const Upload& u) { return u.in.type == 9 ? PickByWidth2FnUW(u.wmm, u.P(52), u.P(102)) : u.P(52); }},
    {35, [](const Upload& u) { return u.P(53); }},
    {36, param36},
    {37, [](const Upload& u) { return u.P(60); }},
    {39, [](const Upload& u) { return u.P(71); }},
    {40, [](const Upload& u) { return u.P(56); }},
    {41, [](const Upload& u) { return u.P(55); }},
    {42, [](const Upload& u) { return u.P(57); }},
    {43, [](const Upload& u) { return u.P(62); }},
    {44, [](const Upload& u) { return u.P(63); }},
    {46, [](const Upload& u) { return u.P(76); }},
    {47, [](const Upload& u) { return u.P(77); }},
    {48, [](const Upload& u) { return longShare(u, 58, true); }},
    {49, [](const Upload& u) { return longShare(u, 59, false); }},
    {62, [](const Upload& u) { return u.P(103); }, rz600},
    {63, [](const Upload& u) { return u.P(104); }, rz600},
    {88, param88, [](int t) { return rz7Family(t) || t == 9; }},
    {100, [](const Upload& u) { return u.P(61); }},
    {101, [](const Upload& u) { return u.in.options & 0x40 ? u.P(92) : u.P(64); }},
    {102, [](const Upload& u) { return u.in.setIndex ? 1 : u.P(65); }},
    {103, [](const Upload& u) { return u.P(68); }},
    {104, [](const Upload& u) { return u.P(67); }},
    {105, [](const Upload& u) { return u.P(66); }},
    {107, [](const Upload& u) { return u.P(72); }},
    {108, [](const Upload& u) { return u.P(78); }},
    {109, [](const Upload& u) { return rz8(u.in.type) ? 248 : 245; }},
    {115, [](const Upload& u) { return u.P(80); }},
    {116, [](const Upload& u) { return u.P(79); }},
    {124, [](const Upload& u) { return u.P(81); }},
    {127, [](const Upload& u) { return u.P(84); }},
    {128, [](const Upload& u) { return u.P(82); }},
    {133, [](const Upload& u) { return u.P(88) != 0 && u.in.lengthDots >= u.in.res * u.P(83) / 10 ? 1 : 0; }},
    {135, [](const Upload& u) { return u.P(86); }},
    {139, [](const Upload& u) { return isCardType(u.in.type) && u.in.statusWord7 == 97 ? u.P(89) + 0x8000 : u.P(89); }},
    {140, [](const Upload& u) { return u.in.setIndex ? 1 : 200; }},
    {148, [](const Upload&) { return 1; }},
};
// clang-format on

struct Model {
    int type;
    int pairs;
};
// The counts follow from the lists: 60 rows go to every type and the closing groups add 28, which
// makes 88. Parameter 88 adds 1, parameters 62 and 63 add 2, and the opening pairs 5 or 2, so type
// 12 has 88 + 1 + 2 + 5 = 96. A new row has to be counted here too.
constexpr Model kModels[] = {{3, 88},  {6, 88}, {4, 89},  {8, 89},  {9, 91}, {5, 93},
                             {11, 93}, {7, 94}, {10, 94}, {12, 96}, {13, 96}};

// The pairs that open a model's list.
void openingPairs(const Upload& u, std::vector<Pair>& out)
{
    const int t = u.in.type;
    auto add = [&](int n, std::int32_t v) {
        out.push_back({static_cast<std::uint8_t>(n), static_cast<std::uint16_t>(v)});
    };
    // The first three repeat the sources of parameters 20 to 22. Types 12 and 13 send the fourth
    // value under number 60 instead of 31.
    if (rz8(t) || oneOf(t, {7, 10}) || rz600(t)) {
        add(28, u.P(13));
        add(29, u.P(14));
        add(30, u.P(15));
        add(rz600(t) ? 60 : 31, u.P(16));
        add(32, u.P(17));
    } else if (t == 9) {
        add(93, 1);
        add(58, (u.P(22) & 0x20) ? 2808 : 2296);
    }
}

}  // namespace

bool isParallelType(int type)
{
    return oneOf(type, {3, 6, 9});
}
bool isCardType(int type)
{
    return oneOf(type, {4, 5, 7, 8, 10, 11, 12, 13});
}
bool isPciCardType(int type)
{
    return oneOf(type, {8, 10, 11, 13});
}

int pairCountOf(int type)
{
    for (const Model& m : kModels)
        if (m.type == type) return m.pairs;
    return 0;
}

std::vector<Pair> uploadPairs(const UploadInputs& in, int* extraOut)
{
    const Upload u(in);
    std::vector<Pair> out;
    out.reserve(static_cast<std::size_t>(pairCountOf(in.type)));
    openingPairs(u, out);
    auto add = [&](int n, std::int32_t v) {
        // Values are cut to their low 16 bits, so a negative one is sent as its two's complement.
        out.push_back({static_cast<std::uint8_t>(n), static_cast<std::uint16_t>(v)});
    };
    for (const ParameterRow& row : kParameters)
        if (!row.sent || row.sent(in.type)) add(row.number, row.value(u));
    const auto drive = driveValues(u);
    for (int i = 0; i < 10; ++i) add(151 + i, per256(drive[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 10; ++i) add(161 + i, in.feeding ? 130 : per256(temperatureValue(u, i)));
    for (int i = 0; i < 4; ++i) add(200 + i, per256(u.P(43 + i)));
    for (int i = 0; i < 4; ++i) add(204 + i, per256(u.P(47 + i)));
    if (extraOut) *extraOut = u.extra;
    return out;
}

std::uint8_t UploadMemory::commandFor(const UploadInputs& in) const
{
    // Only these three inputs are compared; a change of speed or contrast alone still gives the
    // change command. Nothing is stored here, so the caller has to call remember for the next
    // comparison to work.
    const bool same = in.lengthDots == lengthDots && in.gapDots == gapDots && in.options == options;
    return same ? kCmdChangeParams : kCmdSetParams;
}

void UploadMemory::remember(const UploadInputs& in)
{
    lengthDots = in.lengthDots;
    gapDots = in.gapDots;
    options = in.options;
}

std::vector<std::uint8_t> uploadCommand(std::uint8_t command, std::span<const Pair> pairs)
{
    std::vector<std::uint8_t> out;
    out.reserve(2 + 3 * pairs.size());
    out.push_back(command);
    // The count is one byte, so a list may hold up to 255 pairs; the longest model list has 96.
    // Each pair is the number and then the value, high byte first, as in CommandBuffer::addWord.
    out.push_back(static_cast<std::uint8_t>(pairs.size()));
    for (const Pair& p : pairs) {
        out.push_back(p.number);
        out.push_back(static_cast<std::uint8_t>(p.value >> 8));
        out.push_back(static_cast<std::uint8_t>(p.value));
    }
    return out;
}

std::uint8_t InterpByWidthFnUB(int w, int at80, int at40)
{
    // Not limited to 40-80: the line runs on outside it. From 40 to 60, a width of 60 gives 50 and
    // 128 gives 84. A result of 0 after the cut to a byte becomes 1.
    const auto v = static_cast<std::uint8_t>(at40 + (at80 - at40) * (w - 40) / 40);
    return v == 0 ? 1 : v;
}

std::uint8_t PickByWidthFnUB(int w, int below60, int from60)
{
    if (w >= 60) return static_cast<std::uint8_t>(from60);
    // Only the narrow value has 0 replaced by 1; the wide one goes out as it is.
    return below60 == 0 ? 1 : static_cast<std::uint8_t>(below60);
}

std::uint16_t PickByWidth2FnUW(int w, int from60, int below60)
{
    // The arguments come in the opposite order to PickByWidthFnUB: the wide value first.
    if (from60 == below60 || w >= 60) return static_cast<std::uint16_t>(from60);
    return static_cast<std::uint16_t>(below60);
}

std::uint16_t InterpByWidthFnUW(int w, int at80, int at40)
{
    return static_cast<std::uint16_t>(at40 + (at80 - at40) * (w - 40) / 40);
}

std::uint16_t CalcWidthOffsetFnV(int a, int b, int temperature, int speed, int w)
{
    // The speed term is 0 at 150, and the temperature term in lo is 0 from 20 to 24 degrees. At
    // speed 100 and 30 degrees hi is a - 5 and lo is b - 7. The curve then runs from lo at 40 mm
    // to hi at 128 mm.
    const std::int32_t hi = a + speed / 10 - 15;
    const std::int32_t lo = b + 4 - temperature / 5 + speed / 10 - 15;
    return widthCurve(hi, lo, w);
}

std::vector<Pair> initPairs(int type, std::int32_t typeFlags)
{
    const bool rz400 = oneOf(type, {7, 10});
    // Type 6 is a parallel type as well, so its own list has to be tested before the general one.
    if (type == 6) return {{56, 17}, {57, 50}, {58, 120}, {50, 768}, {51, 768}, {55, 12}};
    if (isParallelType(type)) return {{56, 17}, {57, 50}, {58, 2296}, {50, 320}, {51, 320}, {55, 8}};
    // typeFlags matters only for types 7 and 10, where bit 0x20 adds 512 to parameter 58.
    const std::uint16_t v58 = rz400 ? ((typeFlags & 0x20) ? 1657 : 1145) : 121;
    const std::uint16_t rows = rz600(type) ? 1344 : 768;
    const std::uint16_t v55 = rz400 ? 16 : rz600(type) ? 24 : 12;
    return {{56, static_cast<std::uint16_t>(rz400 ? 51 : 17)}, {57, 50}, {58, v58}, {50, rows}, {51, rows}, {55, v55}};
}

}  // namespace printengine::protocols::portprn
