/*
 * Holds a port's parameters as one string of fixed-width fields and builds the feed and print
 * bodies from it. The field table gives the widths, the positions are summed from them, and the
 * accessors and the defaults rest on both. Numbers are written through put, which keeps the
 * string's length. requestFields first lets RzBuildPrintParams update the port, then stores the
 * label length, and last changes a copy, which is what it returns.
 */
#include "printengine/protocols/rz53/params.h"

#include "printengine/protocols/rz74/frame.h"
#include "printengine/protocols/rz74/model.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace printengine::protocols::rz53 {
namespace {

using rz74::digits;
using rz74::optionBit;

// fieldOf indexes this table by number, so row n must hold field n, with no gap. A fallback must
// have exactly its width, or the later defaults would shift.
constexpr ParamField kFields[] = {
    {0, 1, "1"},           {1, 3, "015"},   {2, 3, "002"},  {3, 3, "003"},       {4, 4, "0365"},  {5, 4, "0365"},
    {6, 3, "090"},         {7, 3, "165"},   {8, 3, "010"},  {9, 3, "-05", true}, {10, 1, "1"},    {11, 2, "60"},
    {12, 2, "40"},         {13, 2, "45"},   {14, 2, "45"},  {15, 2, "60"},       {16, 2, "40"},   {17, 4, "-002", true},
    {18, 4, "-004", true}, {19, 2, "20"},   {20, 2, "01"},  {21, 4, "0000"},     {22, 4, "0000"}, {23, 3, "080"},
    {24, 3, "075"},        {25, 3, "060"},  {26, 3, "050"}, {27, 1, "1"},        {28, 3, "065"},  {29, 1, "0"},
    {30, 2, "50"},         {31, 3, "070"},  {32, 3, "010"}, {33, 3, "010"},      {34, 3, "060"},  {35, 1, "0"},
    {36, 2, "50"},         {37, 3, "035"},  {38, 2, "70"},  {39, 3, "016"},      {40, 4, "0200"}, {41, 3, "050"},
    {42, 3, "010"},        {43, 3, "090"},  {44, 3, "060"}, {45, 1, "0"},        {46, 1, "0"},    {47, 3, "010", true},
    {48, 6, "000000"},     {49, 4, "0640"},
};

// The positions follow from the widths, in the order of the numbers.
constexpr std::array<int, std::size(kFields) + 1> kPositions = [] {
    std::array<int, std::size(kFields) + 1> p{};
    // Field 4 starts at 1 + 3 + 3 + 3 = 10; the extra last element is the total length.
    for (std::size_t i = 0; i < std::size(kFields); ++i) p[i + 1] = p[i] + kFields[i].width;
    return p;
}();
static_assert(kPositions.back() == int(kParamsLength), "the fields fill the parameter string");

constexpr int kOptionField = 10, kAlwaysZeroField = 45;

const ParamField* fieldOf(int number)
{
    return number >= 0 && number < int(std::size(kFields)) ? &kFields[number] : nullptr;
}

// A value as a field of its width: one that does not fit is held to the
// nearest that does, so that no field moves the ones after it.
std::string fitted(long value, int width)
{
    // Width 3 gives top 1000 and the range -99 to 999, since a minus sign takes one place; width 1
    // gives 0 to 9.
    long top = 1;
    for (int i = 0; i < width; ++i) top *= 10;
    return digits(std::clamp(value, -(top / 10 - 1), top - 1), width);
}

void put(std::string& s, std::size_t at, int width, long value)
{
    s.replace(at, std::size_t(width), fitted(value, width));
}

}  // namespace

std::span<const ParamField> paramFields()
{
    return kFields;
}

int paramPosition(int number)
{
    return fieldOf(number) ? kPositions[std::size_t(number)] : -1;
}

std::string Rz53Settings::param(int number) const
{
    const ParamField* f = fieldOf(number);
    // Settings without a full string, such as default-constructed ones, read as empty here and as
    // -1 in paramValue.
    if (!f || params.size() < kSentLength) return {};
    return params.substr(std::size_t(paramPosition(number)), std::size_t(f->width));
}

long Rz53Settings::paramValue(int number) const
{
    const std::string p = param(number);
    return p.empty() ? -1 : rz74::field(p, 0, p.size());
}

bool Rz53Settings::setParam(int number, long value)
{
    const ParamField* f = fieldOf(number);
    if (!f || params.size() < kSentLength) return false;
    put(params, std::size_t(paramPosition(number)), f->width, value);
    return true;
}

Rz53Settings RzDefaultPortSettings()
{
    Rz53Settings s;
    for (const ParamField& f : kFields) s.params += f.fallback;
    s.params += "0000";  // the label length's slot
    return s;
}

const rz74::HeadModel& imageHead()
{
    static const rz74::HeadModel m{
        .header = "53200",
        .modelChar = '3',
        .scale = kScale,
        .headWidth = 640,
        .rowsPerBlock = 5,
        .lengthDigits = 4,
        .plus84Digits = 3,
        .blockSize = int(kSentLength),
        .cutPosition = {},
        .condValue = {},
        .params = {},
        .ownCutterDefault = 0,
        .externalCutterDefault = 0,
        .ownCutterMax = 0,
        .externalCutterMax = 0,
        .positionLimit = 16,
        .warningReset = 30,
        .otherModelName = "RZ74S",
        .otherModelChar = '4',
    };
    return m;
}

std::string RzBuildPrintParams(const JobFields& job, Rz53Settings& port)
{
    const PrintCondition& c = job.condition;
    std::string b(kConditionLength, '0');
    put(b, 0, 4, rz74::RzScale(job.labelWidth, kScale));
    put(b, 4, 4, rz74::RzScale(job.labelLength, kScale));
    put(b, 8, 3, rz74::RzScale(job.length84, kScale));
    // Speed and contrast go as the condition has them: the host holds them
    // to the printer's ranges.
    put(b, 11, 3, c.speed);
    put(b, 14, 3, c.contrast);
    // Pairs of block position and option bit; the positions run in order while the bits do not.
    constexpr std::pair<std::size_t, int> kBits[] = {{17, 0}, {18, 3}, {19, 4}, {20, 2}, {21, 1}};
    for (const auto& [at, bit] : kBits) b[at] = optionBit(c, bit) ? '1' : '0';
    put(b, 22, 3, port.x);
    put(b, 25, 3, port.y);
    // Clears the digit as well as setting it, so nothing of the previous job stays in the port.
    port.setParam(kOptionField, optionBit(c, 8) ? 1 : 0);
    return b;
}

std::string requestFields(Body kind, const JobFields& job, std::uint32_t copies, bool cutAfter, Rz53Settings& port)
{
    std::string fields = RzBuildPrintParams(job, port);
    // The limit is tested before the cast, because a large unsigned count could turn negative in a
    // 32-bit long and end up as -999.
    fields += kind == Body::Feed ? "0001" : fitted(copies >= 10000 ? 9999 : long(copies), 4);
    // Written to the port before the copy is made, so the port keeps the length too. The string
    // must already reach position 136, as replace throws beyond the end.
    put(port.params, kParamsLength, 4, rz74::RzScale(job.labelLength, kScale));
    // The changes below stay in this copy; the port keeps its own field 45 and the job's option
    // bit 8.
    Rz53Settings sent = port;
    sent.setParam(kAlwaysZeroField, 0);
    // A feed sends the digit as RzBuildPrintParams left it.
    if (kind == Body::Print) sent.setParam(kOptionField, cutAfter && optionBit(job.condition, 8) ? 1 : 0);
    return fields + sent.params;
}

}  // namespace printengine::protocols::rz53
