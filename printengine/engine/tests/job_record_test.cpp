// The job-record file over real formats: labels stored under one or more
// formats are read back as they were stored, the index grows past 16
// segments, storing label 0 or a label inside a segment for another job
// cuts the file there, and every refusal names its message.
#include "job_record.h"
#include "compose_fixture.h"
#include "format_load.h"
#include "format_select.h"

#include "platform/test_cases.h"

#include <filesystem>
#include <string>
#include <vector>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;

struct Store {
    char format;  // 'A' or 'B': two files of the same layout
    // Zero-based label position passed to SaveJobRecordFnSW. A position equal to the number of
    // labels stored appends; a lower one overwrites.
    std::uint16_t at;
    std::string value;
};
struct Read {
    char format;
    std::string value;
};

struct RecordCase {
    std::string name;
    std::vector<Store> stores;
    // What the file's header must hold at the end: the index entries in use, one per segment, and
    // the slots the index has room for.
    std::uint16_t entries, capacity;
    std::vector<Read> labels;  // label 0 on, as read back
};
WMS_CASE_PRINTS_NAME(RecordCase)

std::vector<Store> alternating(int n)
{
    std::vector<Store> out;
    // Odd positions go to B and even ones to A, so neighbours differ in format and n labels make n
    // segments.
    for (int i = 0; i < n; ++i)
        out.push_back({i % 2 ? 'B' : 'A', static_cast<std::uint16_t>(i), "LABEL-" + std::to_string(i)});
    return out;
}

// Must follow the same A/B order and the same "LABEL-" values as alternating(), since its result
// is compared with what that one stored.
std::vector<Read> alternatingReads(int n)
{
    std::vector<Read> out;
    for (int i = 0; i < n; ++i) out.push_back({i % 2 ? 'B' : 'A', "LABEL-" + std::to_string(i)});
    return out;
}

// Storing B at 2 over A's labels 0 to 3 drops labels 2 and 3, leaving three labels in two
// segments. When A replaces the B segment at 1, the count stays at two: the new segment is not
// joined to the A segment before it. Fifteen segments keep 16 slots, but the sixteenth already
// doubles them to 32, before a seventeenth needs the room.
const RecordCase kRecordCases[] = {
    {"four_labels_one_segment",
     {{'A', 0, "ONE"}, {'A', 1, "TWO"}, {'A', 2, "THREE"}, {'A', 3, "FOUR"}},
     1,
     16,
     {{'A', "ONE"}, {'A', "TWO"}, {'A', "THREE"}, {'A', "FOUR"}}},
    {"label_0_of_the_same_job_is_replaced_alone",
     {{'A', 0, "ONE"}, {'A', 1, "TWO"}, {'A', 2, "THREE"}, {'A', 0, "NEW"}},
     1,
     16,
     {{'A', "NEW"}, {'A', "TWO"}, {'A', "THREE"}}},
    {"label_0_of_another_format_cuts_back",
     {{'A', 0, "ONE"}, {'A', 1, "TWO"}, {'A', 2, "THREE"}, {'B', 0, "NEW"}},
     1,
     16,
     {{'B', "NEW"}}},
    {"another_format_starts_a_segment",
     {{'A', 0, "ONE"}, {'A', 1, "TWO"}, {'B', 2, "THREE"}, {'B', 3, "FOUR"}},
     2,
     16,
     {{'A', "ONE"}, {'A', "TWO"}, {'B', "THREE"}, {'B', "FOUR"}}},
    {"another_format_inside_a_segment_cuts_it",
     {{'A', 0, "ONE"}, {'A', 1, "TWO"}, {'A', 2, "THREE"}, {'A', 3, "FOUR"}, {'B', 2, "NEW"}},
     2,
     16,
     {{'A', "ONE"}, {'A', "TWO"}, {'B', "NEW"}}},
    {"another_format_at_a_segments_start_replaces_it",
     {{'A', 0, "ONE"}, {'B', 1, "TWO"}, {'B', 2, "THREE"}, {'A', 1, "NEW"}},
     2,
     16,
     {{'A', "ONE"}, {'A', "NEW"}}},
    {"fifteen_segments_fit", alternating(15), 15, 16, alternatingReads(15)},
    {"sixteen_segments_grow_the_index", alternating(16), 16, 32, alternatingReads(16)},
    {"seventeen_segments", alternating(17), 17, 32, alternatingReads(17)},
};

class JobRecordTest : public ComposeTest {
public:
    void SetUp() override
    {
        ComposeTest::SetUp();
        // Created after the base set-up and before any store, because saving and loading both
        // refuse when the file is absent.
        jobRecordFile().create();
        SetErrorModeFnV(1);
    }
    void TearDown() override
    {
        SetErrorModeFnV(0);
        ComposeTest::TearDown();
    }
    fs::path formatFile(char name) const { return dir / (std::string(1, name) + ".fmt"); }
    // A fixed caption and one input; B is A under another name.
    void writeFormat(char name, std::size_t extraInputs = 0)
    {
        lt::Spec spec;
        spec.objects = {fixedText("CAPTION"), input(12)};
        // Extra inputs change the object layout while the file name stays the same, which is what
        // the layout refusal needs.
        for (std::size_t i = 0; i < extraInputs; ++i) spec.objects.push_back(input(8));
        platform::testing::writeFile(formatFile(name), lt::build(spec));
    }
    // A failed ASSERT here returns from select() only; the caller carries on.
    void select(char name) { ASSERT_EQ(YvSetFmtDbs(formatFile(name).string().c_str(), 0), 0); }
    void store(const Store& s)
    {
        // Selects a format only when it changes, so a run of stores in one format stays one job.
        // Storing A at 0 again after three A labels therefore replaces that label and keeps the
        // other two.
        if (current != s.format) {
            select(s.format);
            current = s.format;
        }
        set(1, s.value);
        ASSERT_EQ(SaveJobRecordFnSW(s.at), 0) << s.value;
    }
    // The format last selected through store(). Zero matches neither name, so the first store
    // selects its format. Calling select() directly does not update it.
    char current = 0;
};

class JobRecordCases : public JobRecordTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(JobRecordCases, LabelsReadBackAsStored)
{
    const RecordCase& c = GetParam();
    writeFormat('A');
    writeFormat('B');
    for (const Store& s : c.stores) store(s);
    // Stops before the read-back if a store put up a message. The text after << is evaluated only
    // on failure, so shown()[0] is not reached when the list is empty.
    ASSERT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;

    const std::optional<JobRecHeader> h = readJobRecHeader();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->labels, c.labels.size());
    EXPECT_EQ(h->entries, c.entries);
    EXPECT_EQ(h->capacity, c.capacity);
    // The labels' data starts after 16 bytes and 12 bytes for each index slot, used or not: at 208
    // for 16 slots and at 400 for 32.
    EXPECT_EQ(h->dataOffset, 16u + c.capacity * 12u);
    // Holds after a cut too, so no bytes of dropped labels may remain at the end of the file.
    EXPECT_EQ(fs::file_size(jobRecFilePath()), h->dataOffset + h->bytesUsed);

    // Read from the last to the first, so that every change of format
    // between neighbours loads the other file again.
    for (std::size_t i = c.labels.size(); i-- > 0;) {
        set(1, "");
        ASSERT_EQ(LoadJobRecordFnSW(static_cast<std::uint16_t>(i)), 0) << i;
        EXPECT_EQ(fs::path(state().FmtNamePUB).filename(), formatFile(c.labels[i].format).filename()) << i;
        // The input was emptied just before the load, so a match can only come from the record and
        // not from the previous label.
        EXPECT_EQ(value(1), c.labels[i].value) << i;
        EXPECT_EQ(value(0), "CAPTION") << i;
    }
    // Positions start at 0, so the label count itself is the first position that cannot be loaded.
    EXPECT_EQ(LoadJobRecordFnSW(static_cast<std::uint16_t>(c.labels.size())), -1);
    EXPECT_TRUE(showed(0, kMsgBeyondStored)) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
}

INSTANTIATE_TEST_SUITE_P(JobRecord, JobRecordCases, ::testing::ValuesIn(kRecordCases), platform::testing::CaseName{});

// The inserted-label flag travels with each label.
TEST_F(JobRecordTest, EachLabelKeepsWhetherItIsTheInsertedLabel)
{
    writeFormat('A');
    select('A');
    for (std::uint16_t n = 0; n < 3; ++n) {
        // Only the middle label is flagged, so the loads must both set the flag for label 1 and
        // clear it again for label 2.
        state().InsertModeBL = n == 1;
        ASSERT_EQ(SaveJobRecordFnSW(n), 0);
    }
    for (std::uint16_t n = 0; n < 3; ++n) {
        ASSERT_EQ(LoadJobRecordFnSW(n), 0);
        EXPECT_EQ(state().InsertModeBL, n == 1 ? 1u : 0u) << n;
    }
}

// Declared ahead because RefusalCase holds a pointer to a member of Refusals, while Refusals takes
// RefusalCase as its parameter type.
class Refusals;
struct RefusalCase {
    std::string name;
    // Runs on the fixture to prepare the state. The act that follows needs no fixture, so a
    // captureless lambda fits its plain function pointer.
    void (Refusals::*arrange)();
    int (*act)();
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(RefusalCase)

class Refusals : public JobRecordTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    void noFile() { jobRecordFile().remove(); }
    void noFormat() { ResetJobFnV(); }
    // Only writes the format file; the job-record file from SetUp exists but holds no label, so
    // even position 0 is past the end.
    void nothingStored() { writeFormat('A'); }
    void storeOne()
    {
        writeFormat('A');
        store({'A', 0, "ONE"});
    }
    // The same file name now holds a format with another object layout.
    void otherLayoutUnderTheSameName()
    {
        storeOne();
        writeFormat('A', 2);
        // Selected directly, because store() would skip it: current is already 'A' from the first
        // store.
        select('A');
    }
};

// With one label stored, position 1 could still be saved as the next label, so the store case uses
// 2 to leave a gap. Loading already fails at 1.
const RefusalCase kRefusals[] = {
    {"store_without_the_file", &Refusals::noFile, [] { return SaveJobRecordFnSW(0); }, kMsgJobRecordFile},
    {"load_without_the_file", &Refusals::noFile, [] { return LoadJobRecordFnSW(0); }, kMsgJobRecordFile},
    {"store_without_a_format", &Refusals::noFormat, [] { return SaveJobRecordFnSW(0); }, kMsgNoFormatToStore},
    {"store_past_the_stored_labels", &Refusals::storeOne, [] { return SaveJobRecordFnSW(2); }, kMsgBeyondStored},
    {"load_past_the_stored_labels", &Refusals::storeOne, [] { return LoadJobRecordFnSW(1); }, kMsgBeyondStored},
    {"load_from_an_empty_file", &Refusals::nothingStored, [] { return LoadJobRecordFnSW(0); }, kMsgBeyondStored},
    {"same_name_other_object_layout", &Refusals::otherLayoutUnderTheSameName, [] { return LoadJobRecordFnSW(0); },
     kMsgOtherObjectLayout},
};

TEST_P(Refusals, FailWithTheirMessage)
{
    (this->*GetParam().arrange)();
    // The arranging step must show nothing, so that the single box counted below belongs to the
    // refused call.
    ASSERT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    EXPECT_EQ(GetParam().act(), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, GetParam().message)) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(JobRecord, Refusals, ::testing::ValuesIn(kRefusals), platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
