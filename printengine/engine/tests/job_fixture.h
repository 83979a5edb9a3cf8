// A job on a format packed by hand, printed to the test plug-in (type 259)
// or the raster output (type 170): the plug-in's record of the labels it
// was sent tells how many went out and with how many copies.
#pragma once

#include "compose_fixture.h"
#include "plugin_fixture.h"

#include "job_run.h"
#include "surface.h"

#include <sstream>
#include <string>
#include <vector>

namespace printengine::testing {

class JobTest : public PlugInHost {
protected:
    void SetUp() override
    {
        PlugInHost::SetUp();
        setPreparedDevice(&ready);
        install("libYVPRTEST259A.so", "libYVPRTEST259A.so");
        SetErrorModeFnV(1);
    }
    void TearDown() override
    {
        SetErrorModeFnV(0);
        FreeDrawSurfaceFnV();
        DeleteEngineTmpFilesFnV();
        PlugInHost::TearDown();
    }
    // The format, with the inserted-label object at row insertedRow (-1
    // none), selected and bound to the printer of type.
    void load(const std::vector<lt::Object>& objects, int insertedRow = -1, std::uint16_t type = 259)
    {
        lt::Spec spec;
        spec.objects = objects;
        spec.sheetWidth = 160;
        spec.sheetHeight = 40;
        std::string bytes = lt::build(spec);
        lt::put16(bytes, 86, static_cast<std::uint16_t>(insertedRow));
        platform::testing::writeFile(dir / "label.fmt", bytes);
        ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
        printTo(type);
    }
    void printTo(std::uint16_t type)
    {
        EngineState& s = state();
        s.printData.type = s.condition.type = type;
        s.printData.printerNo = s.condition.printerNo = 1;
        s.printData.density = 100;  // 10 dots per mm
        if (type >= 256) {
            ASSERT_EQ(FindPrinterPlugInFnBL(type, &s.plugIn), 1);
        }
    }
    // The raster road's image of one label of 16 x 4 mm at 10 dots per mm
    // (40 rows of 160 dots, 20 bytes each), taken into the caller's memory
    // after asking its size; empty when the job failed.
    std::string labelImage()
    {
        std::int32_t size = 0;
        EXPECT_EQ(YvGetDELImage(2, nullptr, &size), -1) << "only asking for the size";
        if (size != 50 + 40 * 20) {
            ADD_FAILURE() << "image size " << size;
            return {};
        }
        std::string image(static_cast<std::size_t>(size), '\0');
        if (YvGetDELImage(2, image.data(), &size) != 0) return {};
        EXPECT_EQ(image.substr(0, 17), "10000040001600020");
        return image;
    }
    // The copies of each label the plug-in was sent, in order.
    std::vector<int> sentCopies() const
    {
        std::vector<int> out;
        std::istringstream lines(labels());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            int port = 0, copies = 0;
            words >> port >> copies;
            out.push_back(copies);
        }
        return out;
    }

    ReadyPrinter ready;
};

// The inserted-label object: its insert mode, the object whose value
// counts the inserted labels (0: InsNumSW), and whether it is switched off.
inline lt::Object insertedLabel(std::uint8_t mode, std::uint16_t countObject = 0, bool off = false)
{
    lt::Object o;
    o.kindSource = lt::ks(31, 0x80);
    o.record = lt::placed(8);
    lt::put16(o.record, 0, countObject);
    o.record[2] = off ? 1 : 0;
    o.option = mode;
    return o;
}

}  // namespace printengine::testing
