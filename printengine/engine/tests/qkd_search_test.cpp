// The broadcast search across the veth pair: socat answering "Name: ..."
// in the printer's namespace (two printers' names, one again in other case),
// names compared without regard to case, silence; and the local addresses
// against ip(8).
#include "qkd_search.h"
#include "qkd_fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace printengine::testing {
namespace {

namespace proto = protocols::qkd;
using platform::net::testing::runQuietly;

const QkdType& qkd3100()
{
    // Printer type 16 and the setting keys that start with QKD3100_00 in the tests below belong to
    // this entry, so the index rests on the order of the table.
    return kQkdTypes[1];
}

// Each call of respond adds one entry to both lists, so index i means the same responder in each.
// The test then searches from this side and may read back what that responder heard.
class QkdSearch : public QkdTest {
protected:
    void SetUp() override
    {
        QkdTest::SetUp();
        // A skip here leaves out the test body, but TearDown still runs, with no responders to
        // end.
        if (!startPrinter(qkd3100())) GTEST_SKIP() << qkdFarSide().why();
    }
    void TearDown() override
    {
        for (pid_t p : responders) {
            ::kill(p, SIGTERM);
            ::waitpid(p, nullptr, 0);
        }
        QkdTest::TearDown();
    }
    // A responder in the printer's namespace that answers every query with
    // one datagram for each text and keeps the query it heard in a file.
    void respond(const std::vector<std::string>& answers)
    {
        // The answers go in a script: socat's address syntax gives ':' and
        // ',' meanings of their own.
        const std::string tag = std::to_string(responders.size());
        // The tag is the count before this responder is added, so the first one writes heard0 and
        // a second would write heard1.
        const std::string heard = (dir / ("heard" + tag)).string(), script = (dir / ("answer" + tag + ".sh")).string();
        // head returns once it has 52 bytes instead of waiting for its input to end, so the
        // answers can follow at once.
        std::string body = "head -c 52 > '" + heard + "'\n";
        // The pause keeps two texts from being read together and sent as one datagram. Three
        // answers take about 0.2 s, which must stay below the search timeout. A text stands in
        // single quotes in the script, so it must not hold one itself.
        for (std::size_t i = 0; i < answers.size(); ++i)
            body += (i ? "sleep 0.1\n" : "") + std::string("printf '%s' '") + answers[i] + "'\n";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before socat can run it.
        std::ofstream(script) << body;
        // With fork the listener stays up after a query. Its output is redirected so that the pipe
        // carries nothing but the process number from echo.
        const std::string command = qkdFarSide().there() +
                                    "socat -t 2 UDP4-RECVFROM:192,broadcast,reuseaddr,fork SYSTEM:'sh " + script +
                                    "' >/dev/null 2>&1 & echo $!";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        int pid = 0;
        ASSERT_EQ(std::fscanf(p, "%d", &pid), 1);
        ::pclose(p);
        // Added before the wait below, which counts this responder too.
        responders.push_back(pid);
        heardFiles.push_back(heard);
        // Until every responder listens.
        const std::string listening = qkdFarSide().there() + "sh -c 'test $(ss -uln | grep -c :192) -ge " +
                                      std::to_string(responders.size()) + "'";
        // A query sent before the socket is bound would be lost. The wait ends after 100 tries,
        // with 20 ms between them.
        for (int i = 0; i < 100 && !runQuietly(listening); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    QkdSearchRequest request(std::uint32_t timeoutMs) const
    {
        QkdSearchRequest r;
        r.localPort = 15555 + proto::kSearchPortOffset;
        r.timeoutMs = timeoutMs;
        r.query = proto::kDefaultQuery;
        return r;
    }
    std::string heard(std::size_t i) const
    {
        // Read unformatted, so blanks and the closing zero byte of the query survive.
        std::ifstream in(heardFiles.at(i), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<pid_t> responders;
    std::vector<std::string> heardFiles;
};

// Two printers answer, one of them twice in other case: listed once.
TEST_F(QkdSearch, TheDialogsSearchListsEveryPrinterOnce)
{
    // Text before "Name:" and after the name is not part of it. DOCK-3 equals Dock-3 without case,
    // so the count is 2 and the spelling heard first stays.
    respond({"QKD3100 Name: Dock-3 ready", "Name: Line-7", "Name: DOCK-3"});
    std::vector<proto::FoundPrinter> found;
    ASSERT_EQ(QKD3K_BroadcastSearch(found, request(600), true), 2);
    std::set<std::string> names;
    for (const auto& f : found) {
        names.insert(f.name);
        EXPECT_EQ(f.address, kQkdPrinterSide);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Dock-3", "Line-7"}));
    EXPECT_EQ(heard(0), std::string(proto::kDefaultQuery) + '\0');
}

TEST_F(QkdSearch, AnOpenFindsItsPrinterByANameInOtherCase)
{
    // The first answer starts like the wanted dock-3 but is one character longer; the second
    // equals it once case is ignored.
    respond({"Name: DOCK-33", "Name: DOCK-3"});
    ini("[QKD3000]\r\nSEARCH_TIMEOUT=1000\r\n" +
        udpSettings(qkd3100(),
                    "QKD3100_00_UDP1=0bb8 00000000\r\nQKD3100_00_UDP3=0 0 1\r\nQKD3100_00_UDP_ID=dock-3\r\n"));
    lt::Spec spec;
    spec.printerType = 16;
    load({textObject(kKeyedIn, 80, 60, 12, "LOT")}, spec);
    ASSERT_EQ(QKD3000InitPrinterFnSW(16, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    const QkdContext& c = *QKD3K_GetDefaultContext();
    EXPECT_EQ(c.foundAddress, kQkdPrinterSide);
    EXPECT_TRUE(c.udpOptions & proto::udpopt::Found);
}

TEST_F(QkdSearch, SilenceFindsNothingAndTheOpenSaysSo)
{
    std::vector<proto::FoundPrinter> found;
    // Silence gives a negative code, not a count of 0.
    EXPECT_EQ(QKD3K_BroadcastSearch(found, request(300), true), -10);
    ini("[QKD3000]\r\nSEARCH_TIMEOUT=300\r\n" +
        udpSettings(qkd3100(), "QKD3100_00_UDP3=0 0 1\r\nQKD3100_00_UDP_ID=Dock-3\r\n"));
    lt::Spec spec;
    spec.printerType = 16;
    load({textObject(kKeyedIn, 80, 60, 12, "LOT")}, spec);
    EXPECT_EQ(QKD3000InitPrinterFnSW(16, 1), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), qkd_msg::NotFound);
    // The failed open must not have sent the printer anything.
    EXPECT_TRUE(printer->seen().empty());
}

TEST_F(QkdSearch, TheLocalAddressesAreThoseIpShows)
{
    FILE* p = ::popen("ip -4 -o addr show", "r");
    ASSERT_NE(p, nullptr);
    std::set<std::uint32_t> shown;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        const char* inet = std::strstr(line, " inet ");
        if (!inet) continue;
        unsigned a, b, c, d;
        if (std::sscanf(inet, " inet %u.%u.%u.%u", &a, &b, &c, &d) == 4) {
            const std::uint32_t address = a << 24 | b << 16 | c << 8 | d;
            if (address != 0x7F000001u) shown.insert(address);
        }
    }
    ::pclose(p);
    const auto listed = qkdLocalAddresses();
    // Sets make the order and repeats of either list irrelevant.
    EXPECT_EQ(std::set<std::uint32_t>(listed.begin(), listed.end()), shown);
    // Two empty lists would also be equal, so one address known to exist is asked for.
    EXPECT_TRUE(shown.count(kQkdHostSide));
}

}  // namespace
}  // namespace printengine::testing
