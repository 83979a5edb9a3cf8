/*
 * Carries the counters, grid and print method bits between their stored form and the values typed
 * for them. Counters are read from the header, checked, and written back; the writing does no
 * checking of its own, so CheckCountersFnST has to be called first. Grid values out of range fall
 * back to the old ones, while method bits are merged into the old flags.
 */
#include "designer/format_settings.h"

#include <cassert>

namespace designer {

namespace {

constexpr std::uint16_t kMsgMaximumBelowMinimum = 40023, kMsgValueOutside = 40024;
// Indexed like the counters: entry i is the header flag of counter i.
constexpr std::uint32_t kCounterOption[2] = {0x10, 0x20};

// The order of rows is a contract: methodFlags pairs the i-th switch with the i-th row, so a row
// moved here must move in the caller's list too.
constexpr MethodBit kMethodBits[] = {
    {0x80, false},     // inputs of mode 0 cleared after each job
    {0x40, false},     // inputs of mode 1 cleared, look-ups afresh
    {0x4000, true},    // counters: a value per job / per label
    {0x20, true},      // a job option
    {0x2000, true},    // inserted label
    {0x10, true},      // scales: every label / once per job
    {0x100000, true},  // inserted-label counting
    {0x800, false},    // dates taken anew for every label
    {0x2, false},      // a job option
    {0x4, false},      // print the inserted label
    {0x20000, false},  // cut the inserted label
};

}  // namespace

FormatCounters countersOf(const labelformat::FmtHeader& h)
{
    FormatCounters c;
    for (std::size_t i = 0; i < 2; ++i) {
        c.counters[i] = {.value = h.counterValues[i],
                         .step = h.counterSteps[i],
                         .minimum = h.counterMinimums[i],
                         .maximum = h.counterMaximums[i]};
        c.options[i] = (h.formatFlags & kCounterOption[i]) != 0;
    }
    return c;
}

CounterRefusal CheckCountersFnST(const FormatCounters& typed)
{
    for (int i = 0; i < 2; ++i) {
        const FormatCounter& c = typed.counters[static_cast<std::size_t>(i)];
        // Limits are tested before the value; with minimum 10 and maximum 5 no value could fit,
        // and the second message would hide the cause. Both limits are themselves allowed, and the
        // first counter that fails is the one reported.
        if (c.maximum < c.minimum) return {kMsgMaximumBelowMinimum, i};
        if (c.value < c.minimum || c.value > c.maximum) return {kMsgValueOutside, i};
    }
    return {};
}

bool storeCounters(labelformat::FmtHeader& h, const FormatCounters& typed)
{
    // The old header is kept to compare encoded forms, so storing the same values again returns
    // false.
    const labelformat::FmtHeader before = h;
    for (std::size_t i = 0; i < 2; ++i) {
        const FormatCounter& c = typed.counters[i];
        h.counterValues[i] = c.value;
        h.counterSteps[i] = c.step;
        h.counterMinimums[i] = c.minimum;
        h.counterMaximums[i] = c.maximum;
        h.formatFlags = typed.options[i] ? h.formatFlags | kCounterOption[i] : h.formatFlags & ~kCounterOption[i];
    }
    return labelformat::encodeHeader(before) != labelformat::encodeHeader(h);
}

GridSettings acceptGrid(const GridSettings& old, const GridTyped& typed)
{
    // Each pitch is judged alone: a bad X keeps the old X while a good Y is still taken. The flags
    // are rebuilt from the two switches, so no other old flag survives.
    GridSettings g = old;
    const auto within = [](int v) { return v >= kGridLeast && v <= kGridMost; };
    if (within(typed.pitchX)) g.pitchX = static_cast<std::uint16_t>(typed.pitchX);
    if (within(typed.pitchY)) g.pitchY = static_cast<std::uint16_t>(typed.pitchY);
    g.flags = static_cast<std::uint16_t>((typed.shown ? kGridShown : 0) | (typed.snapping ? kGridSnapping : 0));
    return g;
}

bool moveStepAccepted(int value)
{
    return value >= kGridLeast && value <= kGridMost;
}

std::span<const MethodBit> printMethodBits()
{
    return kMethodBits;
}

std::uint32_t methodFlags(std::uint32_t old, std::span<const bool> set)
{
    assert(set.size() == std::size(kMethodBits));
    // Bits outside the table pass through: old 0x81 with the first switch off gives 0x01 from that
    // row.
    std::uint32_t flags = old;
    for (std::size_t i = 0; i < set.size() && i < std::size(kMethodBits); ++i)
        flags = set[i] ? flags | kMethodBits[i].bit : flags & ~kMethodBits[i].bit;
    return flags;
}

}  // namespace designer
