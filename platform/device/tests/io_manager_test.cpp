// The I/O manager: links by the name a program opens, exclusive devices,
// requests reaching the driver with their lengths, the last error, the
// event log and the interrupt bracket.
#include "platform/device/io_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::device {
namespace {

// Answers every request by echoing what it got, and counts how many run
// inside the queue at once. Dispatch runs on each caller's thread, as a
// driver's does, so what it records is its own to guard.
class Echo final : public DeviceHandler {
public:
    // Only control requests pass through the queue. Create and close are answered at once on the
    // caller's thread, and so is control code 1, which stands for a request the driver rejects.
    Completion dispatch(Request& r, Queue& queue) override
    {
        {
            // The lock covers the record alone and is released before the queue is entered. Held
            // any longer, it would serialise the callers itself, and the count in most would prove
            // nothing about the queue.
            std::lock_guard lock(seenLock);
            seen.push_back(r.major);
        }
        if (r.major == Major::Create && refuseCreate) return Completion{kStatusDeviceBusy, 0};
        if (r.major != Major::Control) return {};
        if (r.code == 1) return Completion{kStatusInvalidParameter, 0};
        return queue.run([&] {
            // The increment returns the count including this request, so a second one running at
            // the same time would see 2.
            const int now = ++inside;
            most = std::max(most.load(), now);
            // The pause keeps each request inside long enough for an overlap to happen if the
            // queue allowed one.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Copying stops at the shorter buffer, and that length is what is reported: 3 bytes in
            // and 2 out give 2.
            for (std::size_t i = 0; i < r.out.size() && i < r.in.size(); ++i) r.out[i] = r.in[i];
            --inside;
            return Completion{kStatusSuccess, std::min(r.in.size(), r.out.size())};
        });
    }
    std::mutex seenLock;
    std::vector<Major> seen;
    bool refuseCreate = false;
    std::atomic<int> inside{0}, most{0};
};

TEST(IoManager, OpensALinkByTheProgramsName)
{
    IoManager io;
    auto echo = std::make_shared<Echo>();
    ASSERT_EQ(io.createDevice("\\Device\\X0", {}, echo), kStatusSuccess);
    EXPECT_EQ(io.createDevice("\\Device\\X0", {}, echo), kStatusObjectNameCollision);
    ASSERT_EQ(io.createLink("\\DosDevices\\X1", "\\Device\\X0"), kStatusSuccess);
    // A link needs an existing device; one to an unknown name is refused when it is made, not when
    // it is opened.
    EXPECT_EQ(io.createLink("\\DosDevices\\Y1", "\\Device\\None"), kStatusObjectNameNotFound);
    NtStatus s = 0;
    EXPECT_FALSE(io.open("\\\\.\\X2", s));
    EXPECT_EQ(s, kStatusObjectNameNotFound);
    auto h = io.open("\\\\.\\X1", s);
    ASSERT_TRUE(h);
    const std::uint8_t in[3] = {1, 2, 3};
    std::uint8_t out[2] = {};
    const Completion c = h->control(7, in, out);
    EXPECT_EQ(c.information, 2u);
    EXPECT_EQ(out[1], 2);
    // Code 1 makes the driver fail, and the handle keeps that status as its last error.
    EXPECT_EQ(h->control(1, {}, {}).status, kStatusInvalidParameter);
    EXPECT_EQ(h->lastError(), kStatusInvalidParameter);
    // Dropping the handle sends the close, so it must happen before the record is compared. The
    // failed open of X2 left no entry there, as it reached no driver.
    h.reset();
    EXPECT_EQ(echo->seen, (std::vector<Major>{Major::Create, Major::Control, Major::Control, Major::Close}));
}

TEST(IoManager, AnExclusiveDeviceTakesOneHandleAndARefusedCreateOpensNothing)
{
    IoManager io;
    auto echo = std::make_shared<Echo>();
    io.createDevice("\\Device\\X0", {.type = 0x22, .exclusive = true}, echo);
    io.createLink("\\DosDevices\\X1", "\\Device\\X0");
    NtStatus s = 0;
    auto first = io.open("\\\\.\\X1", s);
    ASSERT_TRUE(first);
    EXPECT_FALSE(io.open("\\\\.\\X1", s));
    EXPECT_EQ(s, kStatusSharingViolation);
    // The only handle has to go first; otherwise the next open would end in a sharing violation
    // and not reach the driver's own refusal.
    first.reset();
    echo->refuseCreate = true;
    EXPECT_FALSE(io.open("\\\\.\\X1", s));
    EXPECT_EQ(s, kStatusDeviceBusy);
    echo->refuseCreate = false;
    // A handle wrongly counted for the refused create would turn this open into a sharing
    // violation.
    EXPECT_TRUE(io.open("\\\\.\\X1", s)) << "the refused open left no handle counted";
}

TEST(IoManager, QueuedRequestsRunOneAtATime)
{
    IoManager io;
    auto echo = std::make_shared<Echo>();
    io.createDevice("\\Device\\X0", {}, echo);
    io.createLink("\\DosDevices\\X1", "\\Device\\X0");
    std::vector<std::thread> callers;
    // Every thread opens its own handle, so the 20 requests share only the device. The test thus
    // shows that the queue belongs to the device and not to the handle.
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&] {
            NtStatus s = 0;
            auto h = io.open("\\\\.\\X1", s);
            for (int k = 0; k < 5; ++k) h->control(7, {}, {});
        });
    // All callers must have finished before the highest count is read. A result of 1 also shows
    // that requests did run, since it starts at 0.
    for (auto& t : callers) t.join();
    EXPECT_EQ(echo->most, 1);
}

TEST(IoManager, ADeletedDeviceAnswersNoSuchDevice)
{
    IoManager io;
    io.createDevice("\\Device\\X0", {}, std::make_shared<Echo>());
    io.createLink("\\DosDevices\\X1", "\\Device\\X0");
    NtStatus s = 0;
    auto h = io.open("\\\\.\\X1", s);
    io.deleteLink("\\DosDevices\\X1");
    io.deleteDevice("\\Device\\X0");
    // The handle was opened before the deletion and is still held; calling through it must give a
    // status and not touch a device that is gone.
    EXPECT_EQ(h->control(7, {}, {}).status, kStatusNoSuchDevice);
    EXPECT_TRUE(io.devices().empty());
    EXPECT_TRUE(io.links().empty());
}

TEST(IoManager, EventsNameTheirSourceAndReachTheSink)
{
    IoManager io;
    std::vector<std::string> sunk;
    io.setEventSink([&](const EventEntry& e) { sunk.push_back(e.text); });
    // The %1 in the text is replaced by the source name before the entry is stored, and the sink
    // gets the same finished text.
    io.logEvent({.code = 1,
                 .uniqueValue = 0,
                 .finalStatus = 0,
                 .major = 0,
                 .controlCode = 0,
                 .source = "\\Device\\A",
                 .text = "Unable to go on for %1."});
    ASSERT_EQ(io.events().size(), 1u);
    EXPECT_EQ(io.events()[0].text, "Unable to go on for \\Device\\A.");
    EXPECT_EQ(sunk, std::vector<std::string>{"Unable to go on for \\Device\\A."});
}

TEST(IoManager, TheInterruptBracketNestsAndCounts)
{
    IoManager io;
    {
        // The two brackets count up to depth 2 and undo it in reverse order at the end of the
        // block. Together they count as one bracket, because only the outermost one is tallied.
        MaskedInterrupts outer(io);
        MaskedInterrupts inner(io);
        EXPECT_EQ(io.maskedDepth(), 2);
    }
    EXPECT_EQ(io.maskedDepth(), 0);
    EXPECT_EQ(io.maskedBrackets(), 1);
}

TEST(IoManager, TheCountingDelayIsNotOptimisedAway)
{
    const auto start = std::chrono::steady_clock::now();
    countingDelay(20'000'000);
    // The bound is far below what 20 million counted steps need: 500 microseconds would mean 40
    // steps per nanosecond. A loop removed by the compiler would finish almost at once and fail
    // here.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::microseconds(500));
}

TEST(IoManager, ProgramNamesOfLinks)
{
    EXPECT_EQ(programName("\\DosDevices\\RZ53S1"), "\\\\.\\RZ53S1");
    EXPECT_EQ(programName("\\\\.\\RZ53S1"), "\\\\.\\RZ53S1");
}

}  // namespace
}  // namespace platform::device
