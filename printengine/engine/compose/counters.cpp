/*
 * Composes the objects that change from label to label (counters, increments, totals, print and
 * unit numbers) and keeps the counters behind them. The composers show a value on any pass but
 * move it on only while the print pass bit is set, so a preview uses up no numbers. CounterStore
 * hides where a slot lives: global counters in the settings file, format counters in the loaded
 * header, link counters in memory. SaveCountersFnV must run before the labels that
 * RestoreCountersFnV may undo, since it takes the snapshot and forgets earlier global numbers.
 * Increments, totals and unit numbers carry their state from one label to the next in bytes behind
 * their own value.
 */
#include "counters.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "composed_values.h"
#include "objects.h"
#include "settings.h"
#include "value_pool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace printengine {
namespace {

using namespace labelformat;

constexpr const char* kGlobalSection = "Global Counter";
constexpr const char* kGlobalKeys[2] = {"Counter1", "Counter2"};
constexpr std::uint32_t kGlobalText = 41;  // 40 characters and a NUL
// The slot ranges follow from these two: below 2 global, 2 and 3 format, from 4 up links.
constexpr std::size_t kFormatSlot = 2, kFirstLinkSlot = 4;
constexpr off_t kFormatCounterValuesAt = 40;
// Four groups of two 32-bit numbers, so the values are at 40, the steps at 48, the minimums at 56
// and the maximums at 64.
constexpr std::size_t kFormatCounterBytes = 32;  // values, steps, minimums, maximums
constexpr std::uint32_t kOneNumberPerSet = 0x4000, kTotalsOn = 0x1, kTotalsFlag = 0x20;
constexpr std::size_t kLinkedFlagAt = 68, kLinkedObjectAt = 69;
constexpr std::uint32_t kMostUnits = 16777216;

bool printing()
{
    return (composeState().FmtKindFlagDW & kPrintPassBit) != 0;
}

std::string number(long long value)
{
    return std::to_string(value);
}

void show(std::size_t row, long long value)
{
    SetObjDataFnV(row, number(value).c_str());
}

// The bytes a kind keeps behind its value (a step, a sum, a rest).
template <typename T>
T tail(std::size_t row)
{
    // The position follows dataLength and a NUL and need not be aligned for T, hence memcpy.
    // Without a value buffer the result is zero.
    T v{};
    if (const char* value = objectValue(row)) std::memcpy(&v, value + entryAt(row).dataLength + 1, sizeof v);
    return v;
}

// Must be used with the type that tail reads back for the kind: a 32-bit integer for increments
// and unit numbers, a double for totals.
template <typename T>
void setTail(std::size_t row, T v)
{
    if (char* value = objectValue(row)) std::memcpy(value + entryAt(row).dataLength + 1, &v, sizeof v);
}

std::int32_t recordI32(std::size_t row, std::size_t at)
{
    return static_cast<std::int32_t>(recordAt(row).u32(at));
}

// The linked object of a print or unit number, when it counts.
std::optional<std::size_t> linkedObject(std::size_t row)
{
    const RecordView r = recordAt(row);
    if (r.u8(kLinkedFlagAt) == 0) return std::nullopt;
    return objectRow(r.u16(kLinkedObjectAt));
}

// Where a format holds several objects of the kind, the one with the highest row wins.
std::optional<std::size_t> lastOfKind(std::uint8_t kind)
{
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < objectCount(); ++i)
        if (entryAt(i).kind() == kind) last = i;
    return last;
}

// Gives the place of the row among the format's totals; a total without a place keeps its sum only
// behind its value.
std::optional<std::size_t> totalSlot(std::size_t row)
{
    const auto& totals = composeState().format.totals;
    for (std::size_t k = 0; k < totals.size(); ++k)
        if (totals[k] == row) return k;
    return std::nullopt;
}

// The increment's direction: 0 adds, 1 subtracts, anything else stays.
std::int64_t moved(std::size_t row, std::int64_t value, std::int32_t step)
{
    // The shift keeps all bits from 15 up, so a set bit above bit 15 also means that the value
    // stays. The sum is formed in 64 bits and cannot overflow.
    switch (recordAt(row).u32(0) >> 15) {
        case 0:
            return value + step;
        case 1:
            return value - step;
        default:
            return value;
    }
}

// The value after c's: one step on, past either end round to the other.
std::int32_t nextValue(const CounterSlot& c)
{
    // The excess is not carried over: 98 with step 5 in 1 to 100 reaches 103 and becomes 1, not 3.
    // With step -5, 2 reaches -3 and becomes 100. The 64-bit sum keeps steps near the 32-bit
    // limits from overflowing.
    const std::int64_t next = std::int64_t{c.value} + c.step;
    if (next < c.minimum) return c.maximum;
    if (next > c.maximum) return c.minimum;
    return static_cast<std::int32_t>(next);
}

// Fields the text does not hold keep their values.
void parseCounter(const std::string& text, CounterSlot& c)
{
    // sscanf stops at the first field it cannot read, so "7 2" sets value and step and leaves both
    // limits.
    std::sscanf(text.c_str(), "%" SCNd32 " %" SCNd32 " %" SCNd32 " %" SCNd32, &c.value, &c.step, &c.minimum,
                &c.maximum);
}

std::string counterText(const CounterSlot& c)
{
    // Four numbers of up to 11 characters, three spaces and the NUL need 48 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%" PRId32 " %" PRId32 " %" PRId32 " %" PRId32, c.value, c.step, c.minimum,
                  c.maximum);
    return text;
}

// The lock that writers of the format file hold: an fcntl lock of the open
// file, shared for reading, exclusive for writing.
bool lockFile(int fd, short type)
{
    // Zeroed start and length cover the whole file, and this lock type requires a zero l_pid. The
    // lock belongs to the open file description, so the callers release it by closing their
    // descriptor.
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    // Waits until the lock is free; a signal that interrupts the wait only starts it again.
    while (::fcntl(fd, F_OFD_SETLKW, &l) != 0)
        if (errno != EINTR) return false;
    return true;
}

}  // namespace

// Returns a copy, so a change takes effect only through set. A number past the last slot gives
// zeros.
CounterSlot CounterStore::slot(std::size_t n) const
{
    if (n < kFormatSlot) return global_[n];
    if (n < kFirstLinkSlot) {
        const FmtHeader& h = composeState().format.file.header;
        const std::size_t k = n - kFormatSlot;
        return {h.counterValues[k], h.counterSteps[k], h.counterMinimums[k], h.counterMaximums[k]};
    }
    return n < kCounterSlots ? links_[n - kFirstLinkSlot] : CounterSlot{};
}

void CounterStore::set(std::size_t n, const CounterSlot& c)
{
    if (n < kFormatSlot) {
        global_[n] = c;
    } else if (n < kFirstLinkSlot) {
        // Writes the header in memory only; the file follows with SaveFormatCountersFnSW.
        FmtHeader& h = composeState().format.file.header;
        const std::size_t k = n - kFormatSlot;
        h.counterValues[k] = c.value;
        h.counterSteps[k] = c.step;
        h.counterMinimums[k] = c.minimum;
        h.counterMaximums[k] = c.maximum;
    } else if (n < kCounterSlots) {
        links_[n - kFirstLinkSlot] = c;
    }
}

bool CounterStore::inUse(std::size_t n) const
{
    // Global and format slots always count as in use; link slots do once setLink has filled them.
    if (n < kFirstLinkSlot) return true;
    return n < kCounterSlots && linkInUse_[n - kFirstLinkSlot];
}

void CounterStore::setLink(std::size_t n, const CounterSlot& value, std::uint32_t width)
{
    // Refuses the slots of the other two stores, which would otherwise index the link arrays out
    // of range.
    if (n < kFirstLinkSlot || n >= kCounterSlots) return;
    links_[n - kFirstLinkSlot] = value;
    linkInUse_[n - kFirstLinkSlot] = true;
    linkWidths_[n - kFirstLinkSlot] = width;
}

void CounterStore::LoadGlobalCounterFnV(std::size_t n)
{
    if (n >= kFormatSlot) return;
    // A missing or empty entry leaves the slot as it is, since parseCounter changes only fields it
    // can read.
    parseCounter(settings::text(kGlobalSection, kGlobalKeys[n], "", kGlobalText), global_[n]);
}

void CounterStore::SaveGlobalCounterFnV(std::size_t n) const
{
    if (n >= kFormatSlot) return;
    // Writes the slot as it is in memory without looking at the number in the file, unlike the
    // take and give-back steps.
    settings::write(kGlobalSection, kGlobalKeys[n], counterText(global_[n]));
}

std::int32_t CounterStore::TakeGlobalCounterFnSL(std::size_t n)
{
    if (n >= kFormatSlot) return 0;
    CounterSlot& c = global_[n];
    CounterSlot after = c;
    std::int32_t taken = c.value;
    const bool moved = settings::update(kGlobalSection, kGlobalKeys[n], [&](const std::optional<std::string>& now) {
        // Starts from the slot in memory, so fields that the file's text lacks come from there.
        // With "5 1 1 100" in the file, 5 is taken and "6 1 1 100" goes back.
        after = c;
        if (now) parseCounter(now->substr(0, kGlobalText - 1), after);
        taken = after.value;
        after.value = nextValue(after);
        return std::optional<std::string>(counterText(after));
    });
    // A settings file that cannot be written still shows the number; the
    // next label reads the file again.
    if (!moved) {
        taken = c.value;
        after = c;
        after.value = nextValue(c);
    }
    // The slot now holds the number after the taken one. GiveBackGlobalCounterFnV depends on this
    // to recognise its own last move.
    c = after;
    // Only the first number since the snapshot is kept: if one label takes 5 and then 6, giving
    // back 5 returns both.
    if (!taken_[n]) taken_[n] = taken;
    return taken;
}

void CounterStore::GiveBackGlobalCounterFnV(std::size_t n, std::int32_t value)
{
    if (n >= kFormatSlot) return;
    CounterSlot& c = global_[n];
    // Read before the slot is overwritten, as this is the number the file should still hold. After
    // taking 5 and 6 it is 7: a file at 7 goes back to 5, a file at 8 stays.
    const std::int32_t ours = c.value;
    c.value = value;
    // Only the number this process moved on from goes back: when another
    // program has taken the next one meanwhile, giving ours back would
    // hand out its number a second time.
    settings::update(kGlobalSection, kGlobalKeys[n], [&](const std::optional<std::string>& now) {
        CounterSlot there = c;
        if (now) parseCounter(now->substr(0, kGlobalText - 1), there);
        if (there.value != ours) return std::optional<std::string>();
        there.value = value;
        return std::optional<std::string>(counterText(there));
    });
}

int CounterStore::ReloadFormatCountersFnSW()
{
    ComposeState& s = composeState();
    const char* path = s.FmtNamePUB;
    if (!path[0]) return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    unsigned char bytes[kFormatCounterBytes];
    // Lock failure and a short read count alike, and the header changes only after all 32 bytes
    // have arrived, so it cannot end up half updated.
    const bool read = lockFile(fd, F_RDLCK) &&
                      ::pread(fd, bytes, sizeof bytes, kFormatCounterValuesAt) == static_cast<ssize_t>(sizeof bytes);
    ::close(fd);
    if (!read) return -1;
    // Puts number i together from four bytes, lowest first, whatever the byte order of the
    // machine.
    const auto at = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{bytes[4 * i + b]} << (8 * b);
        return static_cast<std::int32_t>(v);
    };
    FmtHeader& h = s.format.file.header;
    // The file holds both values, then both steps, minimums and maximums, hence the offsets 0, 2,
    // 4 and 6.
    for (std::size_t k = 0; k < 2; ++k) {
        h.counterValues[k] = at(k);
        h.counterSteps[k] = at(2 + k);
        h.counterMinimums[k] = at(4 + k);
        h.counterMaximums[k] = at(6 + k);
    }
    return 0;
}

int CounterStore::SaveFormatCountersFnSW() const
{
    const ComposeState& s = composeState();
    const char* path = s.FmtNamePUB;
    // Without a current file nothing is opened and no message is shown.
    if (!path[0]) return -1;
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        ShowLastErrorBFnV(static_cast<YvHwnd>(s.hParentWnd), static_cast<std::uint32_t>(errno), path);
        return -1;
    }
    // Another program printing the same format writes the same bytes.
    lockFile(fd, F_WRLCK);
    // Only the two values are written; steps and limits in the file stay untouched.
    unsigned char values[8];
    for (std::size_t k = 0; k < 2; ++k) {
        const auto v = static_cast<std::uint32_t>(s.format.file.header.counterValues[k]);
        for (std::size_t b = 0; b < 4; ++b) values[4 * k + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    const bool written = ::pwrite(fd, values, sizeof values, kFormatCounterValuesAt) == sizeof values;
    // Saved before close, which may change errno, so the message names the error of the write.
    const int error = errno;
    ::close(fd);
    if (!written) {
        ShowLastErrorBFnV(static_cast<YvHwnd>(s.hParentWnd), static_cast<std::uint32_t>(error), path);
        return -1;
    }
    return 0;
}

void CounterStore::SaveCountersFnV()
{
    // Only the values are recorded. Steps and limits are not part of the snapshot, so a change to
    // them outlives a restore.
    for (std::size_t n = 0; n < kCounterSlots; ++n) snapshot_[n] = slot(n).value;
    taken_ = {};
}

void CounterStore::RestoreCountersFnV()
{
    for (std::size_t n = 0; n < kCounterSlots; ++n) {
        CounterSlot c = slot(n);
        if (n < kFormatSlot) {
            // Global counters are shared with other programs, so they go back through the settings
            // file and only if a number was taken. Their snapshot value is not used.
            if (taken_[n]) GiveBackGlobalCounterFnV(n, *taken_[n]);
            continue;
        }
        // Reading the slot first keeps its present step and limits; just the value is put back.
        c.value = snapshot_[n];
        set(n, c);
    }
}

void LoadGlobalCountersFnV()
{
    for (std::size_t n = 0; n < kFormatSlot; ++n) composeState().counters.LoadGlobalCounterFnV(n);
}

void SaveCountersFnV()
{
    composeState().counters.SaveCountersFnV();
}

void RestoreCountersFnV()
{
    composeState().counters.RestoreCountersFnV();
}

int SaveFormatCountersFnSW()
{
    return composeState().counters.SaveFormatCountersFnSW();
}

int ReloadFormatCountersFnSW()
{
    return composeState().counters.ReloadFormatCountersFnSW();
}

// Fills the shared state from the settings. The flags must be read before the test of bit 0x8
// below, which may set a further condition bit.
void ReadEngineSettingsFnV()
{
    SharedState& s = sharedState();
    s.CopyNumUW = static_cast<std::uint16_t>(settings::integer("BackPrinting", "CopyNum", 0));
    s.InsNumSW = static_cast<std::int16_t>(settings::integer("BackPrinting", "InsNum", 1));
    LoadGlobalCountersFnV();
    // Eight characters at most: "123456789" reads as 0x12345678.
    const std::string cond = settings::text("BackPrinting", "CondFlag", "", 9);
    unsigned long flags = 0;
    // Text that is not hexadecimal gives no flags at all.
    s.CondFlagDW = std::sscanf(cond.c_str(), "%lx", &flags) == 1 ? static_cast<std::uint32_t>(flags) : 0;
    // History without cleared totals after inserted labels sums across runs.
    if (s.CondFlagDW & 0x8) SetCondBitFnV(1, 1);
    GetSystemFlagFnV(nullptr, &s.SysFlagDW);
    // A missing percentage reads as 0, which leaves no tolerance in ComposeUnitNumberFnV.
    s.UnitPercentDB = std::atof(settings::text("BackPrinting", "UnitPercent", "", 9).c_str());
}

void ComposeCounterFnV(std::size_t row, int firstLabel)
{
    ComposeState& s = composeState();
    // With one number per set, later labels return before anything is touched and keep the first
    // label's text, and the counter stays where it is.
    if ((s.CondFlagDW & kOneNumberPerSet) && !firstLabel) return;
    // The low four bits can name slots 0 to 15; those past the seventh do nothing.
    const std::size_t n = entryAt(row).flags & 0xF;
    if (n >= kCounterSlots) return;
    CounterStore& store = s.counters;
    // A link without a record shows an empty value instead of a misleading 0.
    if (!store.inUse(n)) {
        SetObjDataFnV(row, "");
        return;
    }
    if (n < kFormatSlot) {
        // A label printed takes its number and moves the counter in one
        // locked step of the settings file: no other program can take the
        // same number between the read and the write.
        show(row, printing() ? store.TakeGlobalCounterFnSL(n) : (store.LoadGlobalCounterFnV(n), store.slot(n).value));
        return;
    }
    CounterSlot c = store.slot(n);
    // Shows the number first and moves on afterwards, so a slot at 5 prints 5 and holds 6. A
    // second object on the same slot would print 6 on the same label.
    show(row, c.value);
    if (!printing()) return;
    c.value = nextValue(c);
    store.set(n, c);
}

void ComposeIncDecFnV(std::size_t row, int firstLabel)
{
    const RecordView r = recordAt(row);
    constexpr std::size_t part = 128;
    const std::uint8_t operands = r.u8(71);
    // Later labels work from the text shown on the previous one and the step kept behind it: start
    // 10 and step 3, subtracting, print 10, 7, 4. An empty value stays empty for the rest of the
    // set.
    if (!firstLabel) {
        if (valueEmpty(row)) return;
        const auto value = static_cast<std::int64_t>(std::strtoll(std::string(valueText(row)).c_str(), nullptr, 10));
        show(row, printing() ? moved(row, value, tail<std::int32_t>(row)) : value);
        return;
    }
    // Bit 0 takes the start from an object and bit 1 the step; otherwise they are the constants at
    // 132 and 136. The start is copied as text, so its own form shows on the first label.
    if (operands & 0x1) {
        const auto start = operandRow(row, r.u16(part));
        if (!start) return;
        SetObjDataFnV(row, std::string(valueText(*start)).c_str());
    } else {
        show(row, recordI32(row, part + 4));
    }
    std::int32_t step = recordI32(row, part + 8);
    if (operands & 0x2) {
        const auto source = operandRow(row, r.u16(part + 2));
        if (!source) return;
        // A step object without a value clears the increment, though its start has just been
        // written.
        if (valueEmpty(*source)) {
            ClearObjDataFnV(row);
            return;
        }
        step = static_cast<std::int32_t>(std::atol(std::string(valueText(*source)).c_str()));
    }
    // Later labels and StepIncDecFnSL read the step from here, so the first label must have been
    // composed before them.
    setTail(row, step);
}

void ComposeTotalFnV(std::size_t row)
{
    ComposeState& s = composeState();
    const auto slot = totalSlot(row);
    if (!(s.CondFlagDW & kTotalsOn)) return;
    // A total with a place in the format reads its sum from there, otherwise from behind its own
    // value.
    double sum = slot ? s.format.totalSums[*slot] : tail<double>(row);
    const RecordView r = recordAt(row);
    if (printing()) {
        const auto source = operandRow(row, r.u16(128));
        if (!source) return;
        if (valueEmpty(*source)) {
            ClearObjDataFnV(row);
            return;
        }
        // A print number as source adds 1 for each label printed, whatever it shows, so the total
        // counts labels.
        sum += entryAt(*source).kind() == kKindPrintNumber ? 1.0 : valueNumber(*source);
    }
    // The rounded sum is what is stored, so the next label adds to the figure that was shown and
    // not to hidden decimals.
    sum = roundByMode(sum, r.u8(69), r.u8(70));
    setTail(row, sum);
    if (slot) s.format.totalSums[*slot] = sum;
    SetObjDataFnV(row, numberText(row, sum, r.u8(69)).c_str());
}

// Both stores must be zeroed, because ComposeTotalFnV reads one or the other. The result tells
// whether the format's totals flag was set.
bool ClearTotalsFnB()
{
    ComposeState& s = composeState();
    if (!(s.FmtKindFlagDW & kTotalsFlag)) return false;
    for (std::size_t i = 0; i < objectCount(); ++i)
        if (entryAt(i).kind() == kKindTotal) setTail(i, 0.0);
    s.format.totalSums.fill(0.0);
    return true;
}

void ComposePrintNumberFnV(std::size_t row)
{
    ComposeState& s = composeState();
    // While printing, a count already set is kept, so a linked value that changes from label to
    // label cannot alter it midway.
    if (!printing() || s.PrintNumSL == 0) {
        if (const auto linked = linkedObject(row)) {
            const long v = std::atol(std::string(valueText(*linked)).c_str());
            // Text that is no number, zero and negative numbers all become 0.
            s.PrintNumSL = v > 0 ? static_cast<std::int32_t>(v) : 0;
        }
    }
    const bool units = (entryAt(row).flags & 0x1) && s.UnitNumUL != 0;
    // Rounds up to whole units: 25 pieces in units of 10 give (25 + 9) / 10 = 3. The 64-bit sum
    // cannot overflow.
    show(row, units ? (std::int64_t{s.PrintNumSL} + s.UnitNumUL - 1) / s.UnitNumUL : s.PrintNumSL);
}

// Shows in the last print number how many labels the items need at the repeat object's count per
// label: 21 items at 10 give 3.
void ComposeItemPagesFnV(std::int32_t items)
{
    const auto printNumber = lastOfKind(kKindPrintNumber);
    const auto repeat = lastOfKind(kKindRepeat);
    if (!printNumber || !repeat) return;
    const std::uint32_t perLabel = recordAt(*repeat).u32(8) & 0xFFFF;
    // An unset count would divide by zero, so the print number keeps its value.
    if (perLabel == 0) return;
    show(*printNumber, (static_cast<std::uint32_t>(items) + perLabel - 1) / perLabel);
}

void ComposeUnitNumberFnV(std::size_t row, int firstLabel)
{
    ComposeState& s = composeState();
    if (!printing() || s.UnitNumUL == 0) {
        if (const auto linked = linkedObject(row)) {
            const unsigned long v = std::strtoul(std::string(valueText(*linked)).c_str(), nullptr, 10);
            // Unit sizes of 0 or from 16777216 up become 1, which also keeps later divisions by
            // the unit size away from zero.
            s.UnitNumUL = (v == 0 || v >= kMostUnits) ? 1 : static_cast<std::uint32_t>(v);
        }
    }
    // Without the flag the object shows the plain unit size; with it, the quantity of the present
    // label.
    if (!(entryAt(row).flags & 0x1)) {
        show(row, s.UnitNumUL);
        return;
    }
    // The first label starts from the print number, so that must be known by then.
    std::int32_t rest = firstLabel ? s.PrintNumSL : tail<std::int32_t>(row);
    // The tolerance folds a small remainder into the last unit. With units of 100 and 10 percent,
    // a rest of 250 gives 100, 100 and 50, while a rest of 105 is shown as 105 instead of 100 and
    // 5.
    if (s.UnitNumUL * (1 + s.UnitPercentDB / 100) > rest) {
        show(row, rest);
    } else {
        show(row, s.UnitNumUL);
        if (printing()) rest -= static_cast<std::int32_t>(s.UnitNumUL);
    }
    setTail(row, rest);
}

std::int32_t StepIncDecFnSL(int reset)
{
    const auto last = lastOfKind(kKindIncrement);
    if (!last) return 0;
    LoadedFormat& f = composeState().format;
    const FmtObjectEntry& e = entryAt(*last);
    Record r(f.file.data, e.recordOffset, e.recordSize);
    // Moves the start constant by the step the last set left behind, in the object's own
    // direction; a reset goes back to the format's kept start.
    const std::int32_t start =
        reset ? f.incrementStart
              : static_cast<std::int32_t>(moved(*last, recordI32(*last, 128 + 4), tail<std::int32_t>(*last)));
    const auto bits = static_cast<std::uint32_t>(start);
    // Written into the loaded record as two halves, the low one at 132, where ComposeIncDecFnV
    // reads the start for the next first label. An increment whose start comes from an object does
    // not use it.
    r.setU16(128 + 4, static_cast<std::uint16_t>(bits & 0xFFFF));
    r.setU16(128 + 6, static_cast<std::uint16_t>(bits >> 16));
    return start;
}

}  // namespace printengine
