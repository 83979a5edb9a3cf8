// Floorlink as the second reader of a save: started after the settings
// screen's save, it answers a terminal's warehouse request (0026) with the
// terminal's new list.
#include "warehouse/settings/catalogue.h"

#include "frame_fixture.h"
#include "platform/testing.h"
#include "sim/terminal_sim.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace settings {
namespace {

namespace fs = std::filesystem;
using frame::testing::Dialect;

// Runs the real Floorlink program as a child process on the test's own database and settings file.
// The test saves through the settings code, then asks over the network as a terminal would, so the
// two programs meet only through what was stored.
class SecondReader : public frame::testing::FrameDbTest<Dialect> {
protected:
    void SetUp() override
    {
        FrameDbTest<Dialect>::SetUp();
        if (!db_) return;
        connect();
        for (const char* row : {"('01', 'Main', '11', '1', '1', '0', '1', '0')",
                                "('02', 'Second', '22', '0', '1', '1', '0', '1')"})
            db_->exec("INSERT INTO t_stock (stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag) "
                      "VALUES " +
                      std::string(row));
        // The port goes into the settings file for Floorlink to listen on, and terminal() connects
        // to the same number.
        port_ = platform::testing::unusedLoopbackPort();
        // The list for machine 4 starts as 01, so an answer naming 02 can only come from the save.
        platform::testing::writeFile(frame::program().paths.settingsFile,
                                     "[DataSource]\r\nDSN=" + db_->dsn() +
                                         "\r\n[FLOORLINK]\r\nBINDADDRESS=127.0.0.1\r\nPORT=" + std::to_string(port_) +
                                         "\r\n[TitleMachine]\r\nTitleMachine04=01\r\n");
        for (const char* file : {"Floorlink", "libTracelet.so"})
            fs::copy_file(platform::testing::buildExeDir() / file, root_.exe() / file);
        platform::testing::linkBuildLibraries(root_.exe());
    }
    void TearDown() override
    {
        // The child is stopped before the base class clears up, so it no longer uses the database
        // by then. The pointer is null if the test ended before the start.
        if (floorlink_) {
            floorlink_->kill();
            floorlink_->waitForFinished(5000);
        }
        FrameDbTest<Dialect>::TearDown();
    }
    void startFloorlink()
    {
        floorlink_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these the child does not inherit a data source file or a desktop session from
        // whoever runs the test.
        env.remove("ODBCINI");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        floorlink_->setProcessEnvironment(env);
        floorlink_->start(QString::fromStdString((root_.exe() / "Floorlink").string()), {});
        // This only shows that the process runs, not that it listens yet, which is why terminal()
        // keeps trying.
        ASSERT_TRUE(floorlink_->waitForStarted(10000));
    }
    // A terminal once the server listens (it may still be connecting).
    std::unique_ptr<sim::Terminal> terminal() const
    {
        // Up to 150 attempts with 100 ms between them, each with a new terminal. The time spent
        // connecting is not counted.
        for (int waited = 0; waited < 15000; waited += 100) {
            auto t = std::make_unique<sim::Terminal>(port_, "127.0.0.2");
            if (t->connected()) return t;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }
    int port_ = 0;
    std::unique_ptr<QProcess> floorlink_;
};

TEST_P(SecondReader, FloorlinkStartedAfterASaveServesTheNewList)
{
    frame::Program& p = frame::program();
    p.settings.load(p.paths.settingsFile);
    HeldValues held = HeldValues::load(p.settings, p.paths.settingsFile);
    Values controls(Catalogue().size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Shown s = ShownValue(i, held);
        controls[i] = s.selected >= 0 ? s.options[static_cast<std::size_t>(s.selected)] : s.text;
    }
    // Saved as "02". The other controls keep what the screen would show.
    controls[IndexOfControl("txt_TitleMachine04")] = "2";
    StoreWriter writer(p.paths.settingsFile);
    ASSERT_TRUE(SaveSettings(controls, held, *WarehouseNumbers(), writer).saved);
    // Must follow the save, so that Floorlink finds the new list when it starts.
    ASSERT_NO_FATAL_FAILURE(startFloorlink());
    auto t = terminal();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->send(sim::request(4, "0026")));
    std::optional<sim::Reply> r = t->reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(sim::check(*r), "");
    // The name is filled to 20 characters, 6 + 14 spaces. Then come callout 22 and the flags 0, 1,
    // 1, 0, 1 in the order of the row inserted above. Warehouse 01, "Main", does not appear.
    EXPECT_EQ(r->data(), "01" "02  Second" + std::string(14, ' ') + "2201101\n");
}

INSTANTIATE_TEST_SUITE_P(Dialects, SecondReader, ::testing::Values(Dialect::SQLite), frame::testing::dialectName);

}  // namespace
}  // namespace settings

int main(int argc, char** argv)
{
    // Created before any test runs and kept until the last one ends, as the Qt process classes
    // expect an application object.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
