// The seven counter slots behind the counter objects: what the stage's
// state keeps of them from label to label. The composers that read and
// move them are in counters.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace printengine {

inline constexpr std::size_t kCounterSlots = 7;

struct CounterSlot {
    std::int32_t value = 0, step = 0, minimum = 0, maximum = 0;
};

// Slots 0 and 1 are the global counters of [Global Counter] in the suite's
// settings file, 2 and 3 the loaded format's two counters (its header is
// their store), 4 to 6 the serial numbers of database links, empty until
// a link has a current record.
class CounterStore {
public:
    CounterSlot slot(std::size_t n) const;
    void set(std::size_t n, const CounterSlot& value);
    // A database link's slot without a current record shows nothing.
    bool inUse(std::size_t n) const;
    // A database link's slot from its current record, and the width of the
    // serial column the number goes back into.
    void setLink(std::size_t n, const CounterSlot& value, std::uint32_t width);

    void LoadGlobalCounterFnV(std::size_t n);
    void SaveGlobalCounterFnV(std::size_t n) const;
    // The global counter's number for a label being printed, the settings
    // file moved on to the next one in the same locked step.
    std::int32_t TakeGlobalCounterFnSL(std::size_t n);
    // Puts value back as the next number, unless another program took the
    // number after this one's meanwhile.
    void GiveBackGlobalCounterFnV(std::size_t n, std::int32_t value);
    // Slots 2 and 3 read again from the format file (another program
    // printing the format moves them): 0, or -1 when it cannot be read.
    int ReloadFormatCountersFnSW();
    // Slots 2 and 3 into bytes 40 to 47 of the current format file: 0, or -1
    // after a message when the file cannot be written.
    int SaveFormatCountersFnSW() const;

    void SaveCountersFnV();
    void RestoreCountersFnV();

private:
    std::array<CounterSlot, 2> global_{};
    std::array<CounterSlot, 3> links_{};
    std::array<bool, 3> linkInUse_{};
    std::array<std::uint32_t, 3> linkWidths_{};
    std::array<std::int32_t, kCounterSlots> snapshot_{};
    // The first number of each global counter a label took since the
    // snapshot: what a label not sent gives back.
    std::array<std::optional<std::int32_t>, 2> taken_{};
};

}  // namespace printengine
