// Printer nodes found by serial number in a sysfs tree made by the test.
#include "platform/usb/serial_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::usb {
namespace {

namespace fs = std::filesystem;

// Gives each test its own sysfs tree under the temporary folder. SetUp only clears the path, so
// the tree exists once printer() has made a node.
class FakeSysfs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process ID keeps test programs running at the same time out of each other's trees.
        root = fs::temp_directory_path() / ("usb-serial-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // lpN of a USB device whose serial attribute is serial.
    void printer(int n, const std::string& serial)
    {
        const fs::path device = root / "devices" / ("1-" + std::to_string(n));
        fs::create_directories(device / "1-1:1.0");
        std::ofstream(device / "serial") << serial << '\n';
        const fs::path entry = root / "class" / "usbmisc" / ("lp" + std::to_string(n));
        fs::create_directories(entry);
        // The link leads to the interface folder, while the serial file lies one level above it,
        // so the lookup has to resolve the link and go up.
        fs::create_directory_symlink(device / "1-1:1.0", entry / "device");
    }
    fs::path root;
};

TEST_F(FakeSysfs, TwoPrintersOnOneComputerAreToldApartBySerial)
{
    printer(0, "01A7");
    printer(1, "02B9");
    printer(2, "7");
    // 2 is looked up as "02", which begins "02B9".
    EXPECT_EQ(findPrinterBySerial(2, root.string(), "/dev/usb"), "/dev/usb/lp1");
    EXPECT_EQ(findPrinterBySerial(1, root.string(), "/dev/usb"), "/dev/usb/lp0");
    EXPECT_FALSE(findPrinterBySerial(7, root.string(), "/dev/usb")) << "a serial shorter than two never matches";
    EXPECT_FALSE(findPrinterBySerial(3, root.string(), "/dev/usb"));
    EXPECT_FALSE(findPrinterBySerial(0, root.string(), "/dev/usb"));
    // The printer with the serial "7" is listed although no number can find it.
    EXPECT_EQ(printerNodes(root.string(), "/d").size(), 3u);
}

// No printer() call, so even the root folder is missing.
TEST_F(FakeSysfs, NoTreeNoPrinter)
{
    EXPECT_TRUE(printerNodes(root.string()).empty());
    EXPECT_FALSE(findPrinterBySerial(1, root.string()));
}

}  // namespace
}  // namespace platform::usb
