// Printer nodes with their IEEE 1284 device IDs in a sysfs tree made by the
// test, and the fields of such IDs.
#include "platform/usb/device_id.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::usb {
namespace {

namespace fs = std::filesystem;

TEST(UsbDeviceIds, AreReadFromEachPrinterInterface)
{
    platform::testing::TempDir dir;
    // Builds one printer the way sysfs lays it out: the interface folder below its USB device, and
    // a class entry whose "device" link leads to it. A null id leaves the attribute file out.
    const auto printer = [&](int n, const std::string* id) {
        const fs::path interface = dir.path() / "devices" / ("1-" + std::to_string(n)) / "1-1:1.0";
        fs::create_directories(interface);
        if (id) std::ofstream(interface / "ieee1284_id") << *id << '\n';
        const fs::path entry = dir.path() / "class" / "usbmisc" / ("lp" + std::to_string(n));
        fs::create_directories(entry);
        fs::create_directory_symlink(interface, entry / "device");
    };
    const std::string qkd = "MFG:QKD;MDL:QKD3100;CMD:QKD;", other = "MANUFACTURER:Acme;MODEL:Label 9;";
    // Made in the order 1, 0, so that the order of creation cannot pass for the order by name
    // expected below.
    printer(1, &other);
    printer(0, &qkd);
    printer(2, nullptr);  // no ID: not listed
    const auto nodes = deviceIdNodes(dir.path().string(), "/dev/usb");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].node, "/dev/usb/lp0");
    // The attribute was written with a line end, which the ID must come back without.
    EXPECT_EQ(nodes[0].deviceId, qkd);
    EXPECT_EQ(deviceIdModel(nodes[1].deviceId), "Label 9");
    // A tree that does not exist gives an empty list, not an error.
    EXPECT_TRUE(deviceIdNodes((dir.path() / "none").string()).empty());
}

// One device ID and the model expected from it; an empty model means that the ID has none.
struct FieldCase {
    const char* name;
    std::string id;
    std::string model;
};
WMS_CASE_PRINTS_NAME(FieldCase)

class UsbDeviceIdModel : public ::testing::TestWithParam<FieldCase> {};

TEST_P(UsbDeviceIdModel, IsTheMdlOrModelField)
{
    EXPECT_EQ(deviceIdModel(GetParam().id), GetParam().model);
}

// Blanks around a key or value are dropped, while the one inside "QKD3100 LPT" stays. In
// "DES:MDL:fake;MDL:real;" the first field is DES with the value "MDL:fake", so a plain search for
// "MDL:" would wrongly give "fake".
INSTANTIATE_TEST_SUITE_P(Cases, UsbDeviceIdModel,
                         ::testing::Values(FieldCase{"Short", "MFG:QKD;MDL:QKD3000;", "QKD3000"},
                                           FieldCase{"Long", "MANUFACTURER:QKD;MODEL:QKD3100 LPT;", "QKD3100 LPT"},
                                           FieldCase{"SmallLettersAndBlanks", " mfg:x ; mdl: QKD3100 ;", "QKD3100"},
                                           FieldCase{"NoSemicolonAtTheEnd", "MDL:QKD3000", "QKD3000"},
                                           FieldCase{"NoModel", "MFG:QKD;CMD:PCL;", ""},
                                           FieldCase{"ModelInsideAnotherValue", "DES:MDL:fake;MDL:real;", "real"}),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace platform::usb
