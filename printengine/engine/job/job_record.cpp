#include "job_record.h"

#include "common/yvlib.h"
#include "format_load.h"
#include "format_select.h"
#include "job_state.h"
#include "objects.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace printengine {
namespace {

constexpr std::size_t kHeaderBytes = 16, kEntryBytes = 12, kGrowth = 16;
constexpr std::size_t kJobBytes = 4410, kPathBytes = 260;
constexpr std::size_t kTableAt = 260, kTableBytes = labelformat::kMaxObjects * 4;  // 3996
constexpr std::size_t kPrintNumAt = 4256, kCopyNumAt = 4260, kUnitNumAt = 4262, kRowsAt = 4266, kColumnsAt = 4268;
constexpr std::size_t kGlobalCounterAt[2] = {4270, 4310}, kLinkCountersAt = 4350;
constexpr std::size_t kLinkCounterBytes = 20;
constexpr std::size_t kInsertModeBytes = 4;
static_assert(kTableAt + kTableBytes == kPrintNumAt);
static_assert(kLinkCountersAt + 3 * kLinkCounterBytes == kJobBytes);

void put16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t get16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t get32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

// The file of this process: its descriptor (-1 when it could not be made)
// and its path.
class JobRecFile final : public JobRecordFile {
public:
    bool create() override
    {
        remove();
        char path[256] = "";
        const YvHANDLE file = CreateTmpFileFnHL(path);
        if (file == -1) return false;
        fd_ = static_cast<int>(file);
        path_ = path;
        JobRecHeader h;
        h.capacity = kGrowth;
        h.dataOffset = kHeaderBytes + kGrowth * kEntryBytes;
        if (!writeHeader(h) || !write(kHeaderBytes, std::string(kGrowth * kEntryBytes, '\0'))) {
            remove();
            return false;
        }
        return true;
    }
    void remove() override
    {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
        fd_ = -1;
        path_.clear();
    }

    bool open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    std::optional<std::string> read(std::uint64_t at, std::size_t n) const
    {
        std::string b(n, '\0');
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(fd_, b.data() + done, n - done, static_cast<off_t>(at + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return std::nullopt;
            done += static_cast<std::size_t>(r);
        }
        return b;
    }
    bool write(std::uint64_t at, const std::string& b) const
    {
        std::size_t done = 0;
        while (done < b.size()) {
            const ssize_t r = ::pwrite(fd_, b.data() + done, b.size() - done, static_cast<off_t>(at + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            done += static_cast<std::size_t>(r);
        }
        return true;
    }
    bool cut(std::uint64_t size) const { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }

    std::optional<JobRecHeader> header() const
    {
        const std::optional<std::string> b = read(0, kHeaderBytes);
        if (!b) return std::nullopt;
        JobRecHeader h{get16(*b, 0), get16(*b, 2), get16(*b, 4), get32(*b, 8), get32(*b, 12)};
        // Only this process writes the file; anything else is damage.
        if (h.entries > h.capacity || h.dataOffset != kHeaderBytes + std::uint32_t{h.capacity} * kEntryBytes)
            return std::nullopt;
        return h;
    }
    bool writeHeader(const JobRecHeader& h) const
    {
        std::string b(kHeaderBytes, '\0');
        put16(b, 0, h.labels);
        put16(b, 2, h.entries);
        put16(b, 4, h.capacity);
        put32(b, 8, h.dataOffset);
        put32(b, 12, h.bytesUsed);
        return write(0, b);
    }
    std::optional<std::vector<JobRecSegment>> segments(const JobRecHeader& h) const
    {
        const std::optional<std::string> b = read(kHeaderBytes, std::size_t{h.entries} * kEntryBytes);
        if (!b) return std::nullopt;
        std::vector<JobRecSegment> out;
        for (std::size_t i = 0; i < h.entries; ++i) {
            const std::size_t at = i * kEntryBytes;
            out.push_back({get16(*b, at), get16(*b, at + 2), get32(*b, at + 4), get16(*b, at + 8)});
        }
        return out;
    }
    bool writeSegment(std::size_t index, const JobRecSegment& s) const
    {
        std::string b(kEntryBytes, '\0');
        put16(b, 0, s.first);
        put16(b, 2, s.count);
        put32(b, 4, s.offset);
        put16(b, 8, s.recordSize);
        return write(kHeaderBytes + index * kEntryBytes, b);
    }

private:
    int fd_ = -1;
    std::string path_;
};

JobRecFile& file()
{
    // Never destroyed: the unload step still asks it after static objects go.
    static JobRecFile& f = *new JobRecFile;
    return f;
}

int fail(std::uint16_t message)
{
    ErrorMessageBFnV(jobState().hParentWnd, message, 0);
    return -1;
}

// The layout of the loaded format's values: where each object's value
// and second area lie in the label data.
std::string valueTable()
{
    const ValuePool& p = jobState().format.values;
    std::string b(kTableBytes, '\0');
    for (std::size_t i = 0; i < labelformat::kMaxObjects; ++i) {
        put16(b, i * 4, p.at[i]);
        put16(b, i * 4 + 2, p.second[i]);
    }
    return b;
}

void restoreValueTable(const std::string& job)
{
    ValuePool& p = jobState().format.values;
    for (std::size_t i = 0; i < labelformat::kMaxObjects; ++i) {
        p.at[i] = get16(job, kTableAt + i * 4);
        p.second[i] = get16(job, kTableAt + i * 4 + 2);
    }
}

std::size_t labelDataSize()
{
    return std::min(jobState().format.values.used, jobState().format.values.bytes.size());
}

void putCounter(std::string& b, std::size_t at, const CounterSlot& c)
{
    put32(b, at, static_cast<std::uint32_t>(c.value));
    put32(b, at + 4, static_cast<std::uint32_t>(c.step));
    put32(b, at + 8, static_cast<std::uint32_t>(c.minimum));
    put32(b, at + 12, static_cast<std::uint32_t>(c.maximum));
}

// The job record of the current label: its format, layout, counts and the
// counters it ran with.
std::string currentJob()
{
    const JobState& s = jobState();
    std::string b(kJobBytes, '\0');
    std::memcpy(b.data(), s.FmtNamePUB, std::min(std::strlen(s.FmtNamePUB), kPathBytes - 1));
    b.replace(kTableAt, kTableBytes, valueTable());
    put32(b, kPrintNumAt, static_cast<std::uint32_t>(s.PrintNumSL));
    put16(b, kCopyNumAt, s.CopyNumUW);
    put32(b, kUnitNumAt, s.UnitNumUL);
    put16(b, kRowsAt, s.format.file.header.rows);
    put16(b, kColumnsAt, s.format.file.header.columns);
    for (std::size_t n = 0; n < 2; ++n) putCounter(b, kGlobalCounterAt[n], s.counters.slot(n));
    for (std::size_t n = 0; n < 3; ++n) putCounter(b, kLinkCountersAt + n * kLinkCounterBytes, s.counters.slot(4 + n));
    return b;
}

std::string pathOf(const std::string& job)
{
    return std::string(job.c_str(), strnlen(job.c_str(), kPathBytes));
}

bool sameFormat(const std::string& job)
{
    return strcasecmp(pathOf(job).c_str(), jobState().FmtNamePUB) == 0;
}

bool sameJobLayout(const std::string& job)
{
    const labelformat::FmtHeader& h = jobState().format.file.header;
    return sameFormat(job) && job.compare(kTableAt, kTableBytes, valueTable()) == 0 && get16(job, kRowsAt) == h.rows &&
           get16(job, kColumnsAt) == h.columns;
}

// The segment that label n goes into: the last for an append, the first
// for label 0, else the one whose labels hold n; -1 none.
int segmentFor(const JobRecHeader& h, const std::vector<JobRecSegment>& segs, std::uint16_t n)
{
    if (segs.empty()) return -1;
    if (n == h.labels) return static_cast<int>(segs.size()) - 1;
    if (n == 0) return 0;
    for (std::size_t i = 0; i < segs.size(); ++i)
        if (n >= segs[i].first && n < segs[i].first + segs[i].count) return static_cast<int>(i);
    return -1;
}

// Where label n of the segment lies: behind its job record, in order.
std::uint64_t labelAt(const JobRecSegment& s, std::uint16_t n)
{
    return std::uint64_t{s.offset} + kJobBytes + static_cast<std::uint64_t>(n - s.first) * s.recordSize;
}

std::uint64_t segmentEnd(const JobRecSegment& s)
{
    return std::uint64_t{s.offset} + kJobBytes + std::uint64_t{s.count} * s.recordSize;
}

// Drops the labels from n on: the segment holding n ends before it (and
// goes when nothing is left of it), later ones go, the file ends behind.
bool cutFrom(JobRecHeader& h, std::vector<JobRecSegment>& segs, int holding, std::uint16_t n)
{
    const JobRecFile& f = file();
    std::size_t keep = holding < 0 ? 0 : static_cast<std::size_t>(holding);
    if (holding >= 0 && n < segs[keep].first + segs[keep].count) {
        segs[keep].count = static_cast<std::uint16_t>(n - segs[keep].first);
        if (segs[keep].count > 0) ++keep;
    } else if (holding >= 0) {
        ++keep;
    }
    const std::string zeros(kEntryBytes, '\0');
    for (std::size_t i = keep; i < segs.size(); ++i)
        if (!f.write(kHeaderBytes + i * kEntryBytes, zeros)) return false;
    segs.resize(keep);
    h.entries = static_cast<std::uint16_t>(keep);
    h.labels = keep ? static_cast<std::uint16_t>(segs.back().first + segs.back().count) : 0;
    const std::uint64_t end = keep ? segmentEnd(segs.back()) : h.dataOffset;
    h.bytesUsed = static_cast<std::uint32_t>(end - h.dataOffset);
    return f.cut(end) && (!keep || f.writeSegment(keep - 1, segs.back()));
}

// Room for 16 more entries: the data area moves 192 bytes further.
int growIndex(JobRecHeader& h, std::vector<JobRecSegment>& segs)
{
    const JobRecFile& f = file();
    constexpr std::uint32_t kMove = kGrowth * kEntryBytes;
    std::optional<std::string> data;
    try {
        data = f.read(h.dataOffset, h.bytesUsed);
    } catch (const std::bad_alloc&) {
        return fail(kMsgNoMemory);
    }
    if (!data || !f.write(h.dataOffset + kMove, *data) || !f.write(h.dataOffset, std::string(kMove, '\0')))
        return fail(kMsgJobRecordFile);
    for (JobRecSegment& s : segs) s.offset += kMove;
    h.capacity = static_cast<std::uint16_t>(h.capacity + kGrowth);
    h.dataOffset += kMove;
    for (std::size_t i = 0; i < segs.size(); ++i)
        if (!f.writeSegment(i, segs[i])) return fail(kMsgJobRecordFile);
    return 0;
}

// A new segment for label n with the current job record.
int startSegment(JobRecHeader& h, std::vector<JobRecSegment>& segs, int holding, std::uint16_t n)
{
    const JobRecFile& f = file();
    if (!cutFrom(h, segs, n == 0 ? -1 : holding, n)) return fail(kMsgJobRecordFile);
    ++h.entries;
    if (h.entries == h.capacity && growIndex(h, segs) == -1) return -1;
    const JobRecSegment s{n, 0, h.dataOffset + h.bytesUsed,
                          static_cast<std::uint16_t>(labelDataSize() + kInsertModeBytes)};
    if (!f.write(s.offset, currentJob())) return fail(kMsgJobRecordFile);
    h.bytesUsed += kJobBytes;
    segs.push_back(s);
    return 0;
}

std::string labelRecord()
{
    const JobState& s = jobState();
    std::string b(kInsertModeBytes, '\0');
    put32(b, 0, s.InsertModeBL);
    b.append(s.format.values.bytes.data(), labelDataSize());
    return b;
}

}  // namespace

JobRecordFile& jobRecordFile()
{
    return file();
}

void CreateJobRecFileFnV()
{
    file().create();
}

int SaveJobRecordFnSW(std::uint16_t n)
{
    const JobRecFile& f = file();
    if (!f.open()) return fail(kMsgJobRecordFile);
    if (!jobState().FmtNamePUB[0]) return fail(kMsgNoFormatToStore);
    std::optional<JobRecHeader> h = f.header();
    std::optional<std::vector<JobRecSegment>> segs = h ? f.segments(*h) : std::nullopt;
    if (!segs) return fail(kMsgJobRecordFile);
    if (n > h->labels) return fail(kMsgBeyondStored);
    if (segs->empty() && n > 0) return fail(kMsgNoSegment);
    int at = segmentFor(*h, *segs, n);
    const std::optional<std::string> job = at >= 0 ? f.read((*segs)[std::size_t(at)].offset, kJobBytes) : std::nullopt;
    if (!job || !sameJobLayout(*job)) {
        if (startSegment(*h, *segs, at, n) == -1) return -1;
        at = static_cast<int>(segs->size()) - 1;
    }
    JobRecSegment& s = (*segs)[std::size_t(at)];
    if (!f.write(labelAt(s, n), labelRecord())) return fail(kMsgJobRecordFile);
    if (n >= h->labels) {
        ++h->labels;
        ++s.count;
        h->bytesUsed += s.recordSize;
    }
    if (!f.writeHeader(*h) || !f.writeSegment(std::size_t(at), s)) return fail(kMsgJobRecordFile);
    return 0;
}

int LoadJobRecordFnSW(std::uint16_t n)
{
    JobState& st = jobState();
    const JobRecFile& f = file();
    if (!f.open()) return fail(kMsgJobRecordFile);
    const std::optional<JobRecHeader> h = f.header();
    const std::optional<std::vector<JobRecSegment>> segs = h ? f.segments(*h) : std::nullopt;
    if (!segs) return fail(kMsgJobRecordFile);
    if (n >= h->labels) return fail(kMsgBeyondStored);
    const auto holds = [n](const JobRecSegment& s) { return n >= s.first && n < s.first + s.count; };
    const auto s = std::find_if(segs->begin(), segs->end(), holds);
    if (s == segs->end() || s->recordSize < kInsertModeBytes) return fail(kMsgBeyondStored);
    const std::optional<std::string> job = f.read(s->offset, kJobBytes);
    if (!job) return fail(kMsgJobRecordFile);
    const std::size_t dataSize = s->recordSize - kInsertModeBytes;
    if (!sameFormat(*job)) {
        const std::string path = pathOf(*job);
        std::snprintf(st.FmtNamePUB, sizeof st.FmtNamePUB, "%s", path.c_str());
        // Loading sets the format's kinds anew; a print pass goes on.
        const std::uint32_t pass = st.FmtKindFlagDW & kPrintPassBit;
        if (LoadFormatFileFnSW(path.c_str(), 0) == -1) return -1;
        st.FmtKindFlagDW |= pass;
        restoreValueTable(*job);
        st.format.values.used = dataSize;
    } else if (job->compare(kTableAt, kTableBytes, valueTable()) != 0) {
        return fail(kMsgOtherObjectLayout);
    }
    if (dataSize > st.format.values.bytes.size()) return fail(kMsgOtherObjectLayout);
    const std::optional<std::string> label = f.read(labelAt(*s, n), s->recordSize);
    if (!label) return fail(kMsgJobRecordFile);
    st.InsertModeBL = get32(*label, 0);
    std::memcpy(st.format.values.bytes.data(), label->data() + kInsertModeBytes, dataSize);
    return 0;
}

std::optional<JobRecHeader> readJobRecHeader()
{
    return file().open() ? file().header() : std::nullopt;
}

std::vector<JobRecSegment> readJobRecSegments()
{
    const std::optional<JobRecHeader> h = readJobRecHeader();
    if (!h) return {};
    return file().segments(*h).value_or(std::vector<JobRecSegment>{});
}

std::string jobRecFilePath()
{
    return file().path();
}

}  // namespace printengine
