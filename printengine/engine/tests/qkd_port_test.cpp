// The QKD road over USB and LPT: a pseudo-terminal stands for the printer
// node, found by its IEEE 1284 device ID in a sysfs or /proc tree of the
// test's own, with the test's printer reading and answering at the other
// end.
#include "label_reads.h"
#include "qkd_exchange.h"
#include "qkd_fixture.h"
#include "symbol_testing.h"

#include "draw/symbols.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <linux/parport.h>
#include <linux/ppdev.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
namespace proto = protocols::qkd;

// The printer behind a pseudo-terminal in raw mode: what the engine writes
// to the node goes to the printer, its answers come back.
class PtyPrinter {
public:
    // An early return leaves running_ false, so ok() fails and there is no thread to join. The
    // printer is kept by reference and has to outlive this object.
    explicit PtyPrinter(sim::Printer& printer) : printer_(printer)
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        node_ = ::ptsname(master_);
        // Held open so that the engine's close never hangs the line up.
        slave_ = ::open(node_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Raw mode is needed because the data is binary: by default the terminal would echo the
        // printer's answers back to it and translate line ends.
        termios t{};
        if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) return;
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        running_ = true;
        thread_ = std::thread([this] { serve(); });
    }
    ~PtyPrinter()
    {
        // The order matters: an idle serve() looks at the flag again after a poll of at most 20
        // ms, the join waits for it to end, and then the descriptors it was using can be closed.
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return running_; }
    const std::string& node() const { return node_; }

private:
    void serve()
    {
        std::uint8_t buffer[8192];
        while (running_) {
            pollfd p{.fd = master_, .events = POLLIN, .revents = 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            // A read may hold just part of a request, and consume() is handed the bytes as they
            // come. An empty reply skips the loop below; a longer one may need several writes,
            // each going on from where the last one ended.
            const sim::Bytes reply = printer_.consume(sim::Bytes(buffer, buffer + n));
            for (std::size_t at = 0; at < reply.size();) {
                const ssize_t w = ::write(master_, reply.data() + at, reply.size() - at);
                if (w <= 0) break;
                at += std::size_t(w);
            }
        }
    }
    sim::Printer& printer_;
    int master_ = -1, slave_ = -1;
    std::string node_;
    // Written by the test's thread and read by the printer's.
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// The printer behind its pseudo-terminal, and the node trees put back.
class QkdOverPty : public QkdTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        QkdTest::SetUp();
        printer = std::make_unique<sim::Printer>();
        pty = std::make_unique<PtyPrinter>(*printer);
        ASSERT_TRUE(pty->ok());
    }
    void TearDown() override
    {
        // The roots and the ioctl hook outlive the fixture object, and the LPT hook captures it,
        // so both are reset here. The context is left while the terminal still exists, and the
        // terminal's thread stops before the base class's TearDown() runs.
        setQkdDeviceRoots("/sys", "/dev/usb");
        setQkdParallelIoctl(nullptr);
        QKD3K_ExitContext(nullptr);
        pty.reset();
        QkdTest::TearDown();
    }
    std::unique_ptr<PtyPrinter> pty;
};

class QkdOverUsb : public QkdOverPty {
protected:
    void SetUp() override
    {
        QkdOverPty::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so this one has to
        // look for it before using pty->node().
        if (HasFatalFailure()) return;
        // lp0 a QKD3100 on the pseudo-terminal, lp1 another maker's printer.
        node(0, "MFG:QKD;MDL:QKD3100;CLS:PRINTER;", pty->node());
        node(1, "MFG:Acme;MDL:Label 9;", "/dev/null");
        setQkdDeviceRoots((dir / "sys").string(), (dir / "dev").string());
    }
    // Builds the tree the search walks: class/usbmisc/lpN/device links to the interface directory
    // that holds ieee1284_id, and dev/lpN links to the target, so opening lp0 opens the
    // pseudo-terminal.
    void node(int n, const std::string& id, const std::string& target)
    {
        const fs::path interface = dir / "sys" / "devices" / ("1-" + std::to_string(n)) / "1-1:1.0";
        fs::create_directories(interface);
        std::ofstream(interface / "ieee1284_id") << id;
        const fs::path entry = dir / "sys" / "class" / "usbmisc" / ("lp" + std::to_string(n));
        fs::create_directories(entry);
        fs::create_directory_symlink(interface, entry / "device");
        fs::create_directories(dir / "dev");
        fs::create_symlink(target, dir / "dev" / ("lp" + std::to_string(n)));
    }
    void loadOnUsb(const std::string& name)
    {
        // An empty name leaves the key out altogether; the printing test shows that the engine
        // then finds lp0 by itself.
        ini("[Printer Data]\r\nQKD3100_00_PROTO=32\r\n" +
            (name.empty() ? "" : "QKD3100_00_USBPrinterName=" + name + "\r\n"));
        loadEndToEndLabel(kQkdTypes[1]);
    }
};

TEST_F(QkdOverUsb, TheListHoldsTheNodesWhoseDeviceIdNamesTheModel)
{
    const auto list = QKD3K_GetPortPrinters(16, proto::protocol::Usb);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(qkdPortPrinterText(list[0]), "QKD3100 Printer USB [" + (dir / "dev" / "lp0").string() + "]");
    // Type 16 is the QKD3100 and 14 the QKD3000. No node here names the latter, so its list is
    // empty even though lp0 carries the same maker's name.
    EXPECT_TRUE(QKD3K_GetPortPrinters(14, proto::protocol::Usb).empty());
}

TEST_F(QkdOverUsb, ALabelPrintsAndReadsBackThenOnlyItsBandsThenOnlyThePrint)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    loadOnUsb("");
    ASSERT_EQ(QKD3000InitPrinterFnSW(16, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    // The three prints need less and less data: the first sends the label whole, the second
    // differs in the lot text and sends a few rows, and the third equals the second and sends no
    // image.
    ASSERT_EQ(printWith("LOT 1"), 0);
    ASSERT_EQ(printWith("LOT 2"), 0);
    ASSERT_EQ(printWith("LOT 2"), 0);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[0].regions.size(), 1u);
    EXPECT_EQ(prints[0].regions[0].rows, prints[0].rows);
    const std::vector<std::uint8_t> drawn = asDrawn(prints[1]);
    expectLabelReads({drawn, prints[1].bytesPerRow, prints[1].rows}, dir.path(), "usb", kQkdLot, kQkdPallet);
    // Fewer than a quarter of the rows were sent, yet the whole label was read back just above:
    // the rest comes from the image the printer still held from LOT 1.
    EXPECT_LT(rowsSent(prints[1]), prints[1].rows / 4);
    EXPECT_EQ(prints[2].how, "PR");
    EXPECT_TRUE(printer->faults().empty()) << printer->faults().front();
}

TEST_F(QkdOverUsb, ANameThatMatchesNoNodeCannotBeOpened)
{
    loadOnUsb("Somewhere Else");
    EXPECT_EQ(QKD3000InitPrinterFnSW(16, 1), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), qkd_msg::SpoolerOpen);
    EXPECT_TRUE(printer->seen().empty());
}

TEST_F(QkdOverUsb, FeedAndStopAreOneCommandEach)
{
    loadOnUsb("QKD3100 Printer USB [" + (dir / "dev" / "lp0").string() + "]");
    ASSERT_EQ(QKD3000InitPrinterFnSW(16, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    EXPECT_EQ(QKD3000FeedLabelFnSW(nullptr, 0), 0);
    EXPECT_EQ(QKD3000StopPrintFnSW(nullptr), 0);
    EXPECT_EQ(printer->feeds(), 1u);
    EXPECT_EQ(printer->stops(), 1u);
}

// The same printer on a parallel port: the node (the pseudo-terminal) is
// found by the port's device ID under /proc, and the port driver's mode
// calls are answered by the test.
class QkdOverLpt : public QkdOverPty {
protected:
    void SetUp() override
    {
        QkdOverPty::SetUp();
        if (HasFatalFailure()) return;
        const fs::path port = dir / "proc" / "sys" / "dev" / "parport" / "parport0";
        fs::create_directories(port);
        // Here the device ID has one field per line and long key names, unlike the single line
        // with MFG and MDL in the USB tree.
        std::ofstream(port / "autoprobe") << "CLASS:PRINTER;\nMODEL:QKD3100;\nMANUFACTURER:QKD;\n";
        fs::create_directories(dir / "dev");
        fs::create_symlink(pty->node(), dir / "dev" / "parport0");
        setQkdDeviceRoots("/sys", "/dev/usb", (dir / "proc").string(), (dir / "dev").string());
        // A pseudo-terminal does not know the port driver's calls, so the hook answers for it.
        // Requests other than PPNEGOT succeed. A negotiation is recorded first and then fails with
        // -1 if its mode is in refused, so negotiated holds the refused modes too.
        setQkdParallelIoctl([this](int, unsigned long request, void* argument) {
            if (request != PPNEGOT) return 0;
            const int mode = *static_cast<int*>(argument);
            negotiated.push_back(mode);
            return std::find(refused.begin(), refused.end(), mode) == refused.end() ? 0 : -1;
        });
    }
    void loadOnLpt(int mode)
    {
        ini("[Printer Data]\r\nQKD3100_00_PROTO=17\r\nQKD3100_00_LPTMode=" + std::to_string(mode) + "\r\n");
        loadEndToEndLabel(kQkdTypes[1]);
    }
    std::vector<int> negotiated, refused;
};

TEST_F(QkdOverLpt, ALabelPrintsInTheChosenModeAndReadsBack)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    loadOnLpt(1);
    ASSERT_EQ(QKD3000InitPrinterFnSW(16, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    // Byte mode to read, compatibility mode to write.
    EXPECT_NE(std::find(negotiated.begin(), negotiated.end(), IEEE1284_MODE_BYTE), negotiated.end());
    ASSERT_EQ(printWith("LOT 1"), 0);
    ASSERT_EQ(printWith("LOT 1"), 0);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 2u);
    const std::vector<std::uint8_t> drawn = asDrawn(prints[0]);
    expectLabelReads({drawn, prints[0].bytesPerRow, prints[0].rows}, dir.path(), "lpt", kQkdLot, kQkdPallet);
    EXPECT_EQ(prints[1].how, "PR");
    EXPECT_TRUE(printer->faults().empty()) << printer->faults().front();
}

TEST_F(QkdOverLpt, APortThatRefusesTheModeCannotBeOpened)
{
    // The hook looks into refused at each negotiation, so the mode has to be there before the
    // printer is opened.
    refused = {IEEE1284_MODE_BYTE};
    loadOnLpt(1);
    EXPECT_EQ(QKD3000InitPrinterFnSW(16, 1), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), qkd_msg::LptMode);
    EXPECT_TRUE(printer->seen().empty());
}

TEST_F(QkdOverLpt, TheListHoldsThePortsWhoseDeviceIdNamesTheModel)
{
    const auto list = QKD3K_GetPortPrinters(16, proto::protocol::Lpt);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(qkdPortPrinterText(list[0]), "QKD3100 Printer LPT [" + (dir / "dev" / "parport0").string() + "]");
    EXPECT_TRUE(QKD3K_GetPortPrinters(14, proto::protocol::Lpt).empty());
}

// A printer node that hands its reply over in the pieces a case names, and
// then nothing more (a read times out).
class PiecewiseNode : public platform::Channel {
public:
    PiecewiseNode(std::vector<std::uint8_t> reply, std::vector<std::size_t> pieces)
        : reply_(std::move(reply)), pieces_(std::move(pieces))
    {
    }
    platform::IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds) override
    {
        return platform::IoResult::success(data.size());
    }
    platform::IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds) override
    {
        ++reads;
        // With the pieces used up each read times out, which stands for a printer that stops in
        // the middle of its reply.
        if (next_ >= pieces_.size()) return platform::IoResult::failure(platform::IoStatus::TimedOut, 0, "silent");
        // What a read leaves of a piece is there for the next read.
        const std::size_t n = std::min({pieces_[next_], into.size(), reply_.size() - at_});
        std::copy_n(reply_.begin() + static_cast<std::ptrdiff_t>(at_), n, into.begin());
        at_ += n;
        // A piece counts down as it is read: of 16 bytes read with room for 5, 11 stay for the
        // next read, and next_ moves on once nothing is left.
        if ((pieces_[next_] -= n) == 0) ++next_;
        return platform::IoResult::success(n);
    }
    int reads = 0;

private:
    std::vector<std::uint8_t> reply_;
    std::vector<std::size_t> pieces_;
    std::size_t at_ = 0, next_ = 0;
};

struct PiecesCase {
    const char* name;
    std::vector<std::size_t> pieces;  // of a 19-byte reply (8 data bytes)
    bool taken;
    // Time-outs count too: RestNeverComes gets its 10 bytes and then one failed read, which makes
    // 2.
    int reads;
};
WMS_CASE_PRINTS_NAME(PiecesCase)

class QkdReplyPieces : public ::testing::TestWithParam<PiecesCase> {};

// A control reply read from a USB node or a parallel port is whole however
// the node cuts it; one whose rest never comes is refused as before.
TEST_P(QkdReplyPieces, AControlReplyIsTakenWholeFromItsPieces)
{
    const PiecesCase& c = GetParam();
    const std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6, 7, 8};
    const auto reply = proto::packet(1, proto::code('S', 'P'), 3, data);
    ASSERT_EQ(reply.size(), 19u);
    QkdContext ctx;
    ctx.protocol = proto::protocol::Usb;
    auto node = std::make_unique<PiecewiseNode>(reply, c.pieces);
    // ctx takes over the node, so a plain pointer is kept beforehand to read its counter
    // afterwards.
    PiecewiseNode* seen = node.get();
    ctx.port = std::move(node);
    std::vector<std::uint8_t> into(64);
    const std::int16_t got = QKD3000_DoControlRead(&ctx, proto::cmd::Status, {}, into);
    if (c.taken) {
        // The result is the length of the whole packet, 19, whereas the kept status holds just the
        // 8 data bytes.
        EXPECT_EQ(got, 19);
        EXPECT_TRUE(std::equal(reply.begin(), reply.end(), into.begin()));
        EXPECT_EQ(std::vector<std::uint8_t>(qkdKeptStatus(&ctx).begin(), qkdKeptStatus(&ctx).end()), data);
    } else {
        EXPECT_EQ(got, -1);
        EXPECT_EQ(ctx.message, proto::msg::BadControl);
    }
    // The count shows that no further read follows a complete reply; on a silent node such a read
    // would last until its time-out.
    EXPECT_EQ(seen->reads, c.reads);
}

// CutInsideTheHeader takes three reads, not two: after the first 3 bytes the engine asks for less
// than the 16 waiting, and a third read fetches the remainder. Whole takes one, as the first read
// has room for all 19.
INSTANTIATE_TEST_SUITE_P(Cases, QkdReplyPieces,
                         ::testing::Values(PiecesCase{"Whole", {19}, true, 1},
                                           PiecesCase{"HeaderThenRest", {8, 11}, true, 2},
                                           PiecesCase{"CutInsideTheHeader", {3, 16}, true, 3},
                                           PiecesCase{"ByteByByte", std::vector<std::size_t>(19, 1), true, 19},
                                           PiecesCase{"RestNeverComes", {10}, false, 2}),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
