/*
 * Puts the callers' records into the input objects of the loaded format. Head and foot records are
 * split straight into their rows. A record for a format with repeat inputs is appended to a spool
 * file instead, and the replay later passes each one through slot choice, split and slot advance.
 * ItemNumUW (slots taken on the current label) and RepSlotTopSW (row where the next slot starts)
 * live in the shared output state and carry the position from one record to the next. A label that
 * is already full is printed when the following record arrives.
 */
#include "print_data.h"

#include "batch.h"
#include "common/yvlib.h"
#include "job_run.h"
#include "labelformat/fmt.h"
#include "output_state.h"
#include "platform/text.h"
#include "record_split.h"
#include "value_pool.h"
#include "write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::uint32_t kUnitCountBit = 0x10000000u;
constexpr std::size_t kActiveAt = 68;

// A print-number or unit-number object whose record byte 68 is set.
int hasActive(std::uint8_t kind)
{
    const auto& f = outputState().format.file;
    return std::any_of(f.entries.begin(), f.entries.end(), [&](const FmtObjectEntry& e) {
        return e.kind() == kind && RecordView(f.data, e.recordOffset, e.recordSize).u8(kActiveAt) != 0;
    });
}

// Input objects from row from (before row end), at most wanted of them.
std::vector<std::size_t> inputObjects(std::size_t from, std::size_t end, std::size_t wanted)
{
    const auto& entries = outputState().format.file.entries;
    std::vector<std::size_t> rows;
    // Both limits are clipped, so the result may hold fewer rows than wanted. It is empty when
    // from is at or past the end.
    wanted = std::min<std::size_t>(wanted, kMostSlotInputs);
    for (std::size_t i = from; i < std::min(end, entries.size()) && rows.size() < wanted; ++i)
        if (entries[i].source() == kSourceInput) rows.push_back(i);
    return rows;
}

// Splits the record over the objects' values, each its data length wide.
int fillObjects(const std::vector<std::size_t>& rows, std::string_view record)
{
    if (rows.empty()) return 0;
    const OutputState& s = outputState();
    std::vector<FieldPair> pairs;
    std::uint32_t at = 0;
    for (std::size_t row : rows) {
        const std::uint16_t width = s.format.file.entries[row].dataLength;
        pairs.push_back({at, width});
        at += width;
    }
    // The values lie end to end: widths 5, 3 and 4 give offsets 0, 5 and 8 and a scratch of 13
    // bytes. The split writes here first, and the objects are touched only after it returns 1, so
    // a refused record leaves their earlier values in place.
    std::string scratch(at + 1, '\0');
    SplitOptions o;
    o.unitCount = (s.CondFlagDW & kUnitCountBit) != 0;
    o.activeUnitNumber = HasUnitNoFnB() != 0;
    o.activePrintNumber = HasPrintNoFnB() != 0;
    const int result = SplitPrintDataFnSW(pairs, record, scratch.data(), LoadRecordFormFnV(o.unitCount), o);
    if (result != 1) return result;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (char* value = GetObjDataFnPCH(rows[i])) {
            std::memcpy(value, scratch.data() + pairs[i].offset, pairs[i].width);
            // Each value buffer must have room for its data length plus this terminator.
            value[pairs[i].width] = '\0';
        }
    }
    return result;
}

const RepeatLayout& layout()
{
    return outputState().format.repeat;
}

std::size_t inputsPerSlot()
{
    const RepeatLayout& r = layout();
    // RepInputNumUW counts the inputs of all slots together: 12 inputs in 4 slots give 3 per slot.
    // Without slots the answer is 0, which also avoids dividing by zero.
    return r.Num_Rep ? r.RepInputNumUW / r.Num_Rep : 0;
}

// The first row of the slot that the next record fills.
std::size_t nextSlotTop(OutputState& s)
{
    RepeatLayout& r = s.format.repeat;
    // Slot 2 has its own start because the foot rows lie between slot 1 and slot 2. From the third
    // slot on, the start is what endSlot stored: with slot 2 at row 12 and a slot size of 5, the
    // third begins at 17.
    const std::size_t top = s.ItemNumUW == 0 ? r.RepHeadTopUW : s.ItemNumUW == 1 ? r.RepSlot2TopUW : s.RepSlotTopSW;
    s.RepSlotTopSW = static_cast<std::int16_t>(top);
    ++s.ItemNumUW;
    return top;
}

// The input objects of the slot the next record fills; a full label is
// printed first.
std::vector<std::size_t> nextSlot(OutputState& s, std::size_t& top)
{
    // With Num_Rep 3, records one to three only fill slots; the fourth prints the label and then
    // takes slot 1. The last label filled is therefore still unprinted when the records run out.
    if (s.ItemNumUW >= layout().Num_Rep) {
        LogFnV("IF", "PrintLabel Full");
        RunPrintJobFnSW();
        s.ItemNumUW = 0;
    }
    top = nextSlotTop(s);
    // The search runs to the end of the format; the per-slot count is what keeps it from taking
    // inputs of later slots.
    return inputObjects(top, s.format.file.entries.size(), inputsPerSlot());
}

void endSlot(OutputState& s, std::size_t top)
{
    s.RepSlotTopSW = static_cast<std::int16_t>(top + static_cast<std::size_t>(layout().RepSlotSizeSW));
}

// The spooled records as (method, record) pairs, in their order; an
// incomplete pair at the end is dropped.
std::vector<std::pair<int, std::string>> spooledRecords(const std::string& bytes)
{
    constexpr std::size_t kMostMethodChars = 16;
    std::vector<std::pair<int, std::string>> out;
    std::size_t at = 0;
    // A line counts only if its newline is there, so a tail without one is not taken as a record.
    // One carriage return is dropped, matching the "\r\n" that SetPrintData2File writes.
    auto line = [&](std::string& text) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) return false;
        text.assign(bytes, at, end - at);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        at = end + 1;
        return true;
    };
    for (std::string method, record; line(method) && line(record);)
        out.emplace_back(std::atoi(method.substr(0, kMostMethodChars).c_str()), record);
    return out;
}

bool readSpool(const char* path, std::string& bytes)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    bytes = readUpTo(fd);
    ::close(fd);
    return true;
}

}  // namespace

int HasPrintNoFnB()
{
    return hasActive(kKindPrintNumber);
}

int HasUnitNoFnB()
{
    return hasActive(kKindUnitNumber);
}

int SetPrintHeadDataFnSW(const char* record)
{
    // With a repeat block the head stops at the first row of slot 1; without one, every object of
    // the format belongs to it.
    const std::size_t end =
        layout().repeatIndex >= 0 ? layout().RepHeadTopUW : outputState().format.file.entries.size();
    return fillObjects(inputObjects(0, end, kMostSlotInputs), record ? record : "");
}

int SetPrintFootDataFnSW(const char* record)
{
    const RepeatLayout& r = layout();
    // With FootTopUW 9 and RepSlot2TopUW 12, the foot is rows 8 to 11.
    if (r.repeatIndex < 0 || r.FootTopUW >= r.RepSlot2TopUW) return kNoFootPart;
    // FootTopUW is the last object number of the block + 1, so the row
    // right after the block, FootTopUW - 1, is the first of the foot.
    return fillObjects(inputObjects(r.FootTopUW - 1u, r.RepSlot2TopUW, r.FootInputNumUW), record ? record : "");
}

int SetPrintDataFnSW(const char* record, int method)
{
    const char* data = record ? record : "";
    const auto m = static_cast<std::uint16_t>(method);
    // The number of repeat inputs decides, not the number of slots: a format whose slots hold no
    // input objects takes the batch path.
    if (layout().RepInputNumUW) {
        LogFnV("SPD", "SetPrintData2File--Data:%s     MethodUW:%d", tracedRecord(data).c_str(), m);
        return SetPrintData2File(data, method);
    }
    LogFnV("SPD", "YvSetPrintDataEX--Data:%s     MethodUW:%d", tracedRecord(data).c_str(), m);
    return SetPrintDataExFnSW(data, method);
}

int SetPrintData2File(const char* record, int method)
{
    OutputState& s = outputState();
    // The name is made for the first record and kept until the replay clears it, so later records
    // are appended to the same file in call order.
    if (!s.SpoolNamePUB[0] && !GetTempFileNameFnPUB(s.SpoolNamePUB)) return -1;
    LogFnV("PD2", "OpenFile--Name:%s", s.SpoolNamePUB);
    const int fd = ::open(s.SpoolNamePUB, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // Method 1 with record "A,B" becomes "1\r\nA,B\r\n", the pair of lines that spooledRecords
    // reads back.
    const std::string lines =
        std::to_string(static_cast<std::uint16_t>(method)) + "\r\n" + std::string(record ? record : "") + "\r\n";
    const bool ok = writeAll(fd, lines);
    // close is tested first so that the descriptor is released even after a failed write. The
    // counters below change only when both succeeded.
    if (::close(fd) != 0 || !ok) return -1;
    ++s.ItemCounterSL;
    // The longest record length also serves as a sign of content: while it is 0, the replay
    // applies nothing.
    s.SpoolMaxLenUL =
        std::max<std::uint32_t>(s.SpoolMaxLenUL, static_cast<std::uint32_t>(std::strlen(record ? record : "")));
    return 0;
}

int ApplyRepeatRecordFnSW(const char* record, int method)
{
    OutputState& s = outputState();
    // Bit 0 is set, bit 1 takes the low bit of method, and the upper bits stay: method 0 leaves
    // the low two bits at 1, method 1 at 3.
    s.DataMethodUB = static_cast<std::uint8_t>((s.DataMethodUB & ~3u) | 1u | ((method & 1) << 1));
    // This form is loaded for the trace; fillObjects loads its own for the split.
    const RecordForm form = LoadRecordFormFnV((s.CondFlagDW & kUnitCountBit) != 0);
    LogFnV("SPR", "NumLocUW=%d   NumLenUW=%d   UnitLocUW=%d   UnitLenUW=%d", form.numLoc, form.numLen, form.unitLoc,
           form.unitLen);
    // An odd method starts a new label. This must come before nextSlot: it sets ItemNumUW to 0, so
    // the record goes to slot 1 and nextSlot does not print.
    if (method & 1) ClearRepeatSlotsFnSW();
    LogFnV("SPR", "ItemNumUW=%d   Num_Rep=%d", s.ItemNumUW, layout().Num_Rep);
    std::size_t top = 0;
    const std::vector<std::size_t> rows = nextSlot(s, top);
    if (rows.empty()) return 0;
    const int result = fillObjects(rows, record ? record : "");
    // The slot is used up whatever the split returned, so the next record moves on to the
    // following one.
    endSlot(s, top);
    return result;
}

int SetPrintHstRepDataFnSW(const char* record)
{
    OutputState& s = outputState();
    // Without repeat slots there is no slot to fill (and no label to print).
    if (layout().Num_Rep == 0) return 0;
    std::size_t top = 0;
    const std::vector<std::size_t> rows = nextSlot(s, top);
    if (rows.empty()) return 0;
    std::string_view rest(record ? record : "");
    for (std::size_t row : rows) {
        const std::uint16_t width = s.format.file.entries[row].dataLength;
        // A value never ends in the first half of a double-byte character;
        // the next value still starts at its full-width place.
        const std::string_view kept = platform::text::cutBytes(rest, width);
        // A record shorter than the widths together runs out here without an error, and the
        // remaining objects get empty values.
        rest.remove_prefix(std::min<std::size_t>(width, rest.size()));
        char* value = GetObjDataFnPCH(row);
        if (!value) continue;
        // Zeroing one byte beyond the width ends the value and removes what a longer earlier value
        // left behind.
        std::memset(value, 0, width + 1u);
        std::memcpy(value, kept.data(), kept.size());
    }
    endSlot(s, top);
    return static_cast<int>(rows.size());
}

int ReplaySpoolFnSW()
{
    OutputState& s = outputState();
    if (!s.SpoolNamePUB[0]) return 0;
    std::string bytes;
    const bool opened = readSpool(s.SpoolNamePUB, bytes);
    if (opened) LogFnV("JPL", "OpenFile--Name:%s", s.SpoolNamePUB);
    const auto records = opened && s.SpoolMaxLenUL ? spooledRecords(bytes) : std::vector<std::pair<int, std::string>>{};
    for (const auto& [method, record] : records) ApplyRepeatRecordFnSW(record.c_str(), method);
    ::unlink(s.SpoolNamePUB);
    // Clearing the name makes the next spooled record start a new file. This happens even when the
    // old one could not be opened.
    s.SpoolNamePUB[0] = '\0';
    return static_cast<int>(records.size());
}

std::string tracedRecord(const char* record)
{
    return "(" + std::to_string(record ? std::strlen(record) : 0) + " bytes)";
}

int ClearRepeatSlotsFnSW()
{
    OutputState& s = outputState();
    s.ItemNumUW = 0;
    const RepeatLayout& r = layout();
    for (std::size_t slot = 0; slot < r.Num_Rep; ++slot) {
        // These starts must agree with nextSlotTop: slot 1 at row 4, slot 2 at 12 and a size of 5
        // give 4, 12 and 17.
        const std::size_t top =
            slot == 0 ? r.RepHeadTopUW : r.RepSlot2TopUW + (slot - 1) * static_cast<std::size_t>(r.RepSlotSizeSW);
        const std::vector<std::size_t> rows = inputObjects(top, s.format.file.entries.size(), inputsPerSlot());
        // No input objects from this row to the end of the format means that later slots have none
        // either.
        if (rows.empty()) break;
        for (std::size_t row : rows)
            if (char* value = GetObjDataFnPCH(row)) std::memset(value, 0, s.format.file.entries[row].dataLength);
    }
    return 0;
}

}  // namespace printengine
