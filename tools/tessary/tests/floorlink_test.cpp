// The tool and the server on one installation: fields chosen and saved
// with the tool reach a terminal behind its goods-in line, from the
// Floorlink program started after.
#include "tessary/send_lists.h"

#include "sim/terminal_sim.h"

#include <platform/testing.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempRoot;
using platform::testing::TestDatabase;

TEST(ToolAndServer, FieldsSavedByTheToolFollowTheGoodsInLine)
{
    TempRoot root;
    std::unique_ptr<TestDatabase> db = TestDatabase::sqlite(root);
    db->exec(
        "INSERT INTO t_stock (stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag) "
        "VALUES ('01', 'Main', '11', '1', '1', '0', '1', '0')");
    db->exec(
        "INSERT INTO t_item (code, type, name, stock_no, class_code, price) VALUES ('A', 'T', 'a', '01', 'CL01', "
        "12.5)");
    db->exec(
        "INSERT INTO t_input (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, denotenum) "
        "VALUES ('R1', 1, 'A', 'T', '01', 'X1', '0', '1', 3), ('R1', 2, 'A', 'T', '01', 'X2', '0', '1', 4)");
    const int port = platform::testing::unusedLoopbackPort();
    const fs::path ksb = root.ini() / "KSB.ini";
    platform::testing::writeFile(ksb, "[DataSource]\r\nDSN=" + db->dsn() +
                                          "\r\n[FLOORLINK]\r\nBINDADDRESS=127.0.0.1\r\nPORT=" + std::to_string(port) +
                                          "\r\n");

    // Goods-in: Price, then Class_Code, chosen and saved as the window does.
    tessary::SendSettings tool(ksb.string());
    tool.load();
    const int chosen[] = {3, 0};
    tool.moveIn(0, chosen);
    ASSERT_TRUE(tool.save());

    for (const char* file : {"Floorlink", "libTracelet.so"})
        fs::copy_file(platform::testing::buildExeDir() / file, root.exe() / file);
    platform::testing::linkBuildLibraries(root.exe());
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ODBCINI");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    server.setProcessEnvironment(env);
    server.start(QString::fromStdString((root.exe() / "Floorlink").string()), {});
    ASSERT_TRUE(server.waitForStarted(10000));
    std::unique_ptr<sim::Terminal> t;
    for (int waited = 0; waited < 15000 && !(t && t->connected()); waited += 100) {
        t = std::make_unique<sim::Terminal>(port, "127.0.0.2");
        if (!t->connected()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(t && t->connected()) << "Floorlink did not listen";
    // The slip scanned (0031), then its next line (0001): both line replies
    // carry, behind the 278 bytes of the line record, the price printed
    // with two decimals and padded with zeros to 8, then the class code in 4.
    std::vector<sim::Reply> replies;
    for (const std::string& frame : {sim::lineRequest(3, "0031", {"R1", "", "00", false}, 'a'),
                                     sim::lineRequest(3, "0001", {"", "", "00", false}, 'b')}) {
        ASSERT_TRUE(t->send(frame));
        std::optional<sim::Reply> r = t->reply();
        ASSERT_TRUE(r);
        replies.push_back(*r);
    }
    server.kill();
    server.waitForFinished(5000);
    for (const sim::Reply& r : replies) {
        EXPECT_EQ(sim::check(r), "");
        ASSERT_EQ(r.code(), "1041") << r.bytes;
        const std::string data = r.data();
        ASSERT_GE(data.size(), 278u);
        EXPECT_EQ(data.substr(278), "00012.50CL01");
    }
}

}  // namespace
