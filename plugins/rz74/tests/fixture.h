// One build of the plug-in loaded in an installation root of the test's
// own (its settings file there), talking to the test's printer: over TCP
// on an address of 127.0.0.0/8 of this process, or, for the USB builds,
// on a pseudo-terminal found by its serial number in a sysfs tree made
// here.
#pragma once

#include "simulator.h"

#include "printengine/plugin_entries.h"
#include "printengine/protocols/rz74/model.h"
#include "printengine/protocols/rz74/params.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rz74::testing {

namespace fs = std::filesystem;

struct BuildRow {
    const char* name;  // the library
    std::uint32_t type;
    bool usb;
    bool wide;  // 24 dot/mm
    const char* section;
    bool rz53 = false;  // the RZ53RSE V2 build
};
inline void PrintTo(const BuildRow& b, std::ostream* os)
{
    *os << b.name;
}

const std::vector<BuildRow>& builds();
const BuildRow& rz53Build();

typedef std::int32_t WaitJobEndFn(void* link, std::uint32_t ignored, void* owner);

class PlugIn {
public:
    explicit PlugIn(const BuildRow& build);
    ~PlugIn();

    const BuildRow& build;
    fs::path root;
    Simulator printer;
    PlugInEntries e{};
    WaitJobEndFn* waitJobEnd = nullptr;

    const printengine::protocols::rz74::HeadModel& head() const;
    // The settings file's text (UTF-8), written as CP932.
    void writeIni(const std::string& utf8);
    std::string readIni() const;
    // Port 1's settings text for the printer's address.
    std::string portSettings() const;
    std::uint32_t address = 0;

private:
    void* library_ = nullptr;
    void* yvlib_ = nullptr;
};

// A format header of the label's size (0.1 mm) and flags.
std::vector<std::uint8_t> formatHeader(std::uint16_t width, std::uint16_t length, std::uint32_t flags = 0);

// A job record over its members.
struct Job {
    std::vector<std::uint8_t> header;
    PrintCondition condition{};
    YvPrPrintData data{};
    std::uint32_t cut = 1, end = 1, last = 1, typeFlags = 0;
    YvPrJobInfo info{};
    Job(std::uint16_t width, std::uint16_t length, std::uint32_t flags = 0);
};

}  // namespace rz74::testing
