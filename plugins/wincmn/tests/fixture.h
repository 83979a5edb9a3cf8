// The Windows-printer plug-in loaded as a host loads it, in an
// installation root of the process's own (its settings file there), each
// test with a fresh copy of the library, so that every test starts from a
// plug-in that has seen no call.
#pragma once

#include "printengine/plugin_entries.h"
#include "printengine/records.h"

#include "platform/spool/test_printers.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wincmn::testing {

namespace fs = std::filesystem;
namespace st = platform::spool::testing;

#define NEED_PROGRAMS(...) \
    if (const std::string missing = st::missingPrograms({__VA_ARGS__}); !missing.empty()) GTEST_SKIP() << missing

// The installation root of this process; the common library is loaded
// from its Exe folder the first time, so that it reads Ini/MARQUILL.INI
// there.
const fs::path& installation();
// MARQUILL.INI of the installation (UTF-8 text, written as CP932).
void writeIni(const std::string& utf8);

typedef void OutputDebugStringExFn(const char*, ...);

class PlugIn {
public:
    PlugIn();
    ~PlugIn();
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    PlugInEntries e{};
    OutputDebugStringExFn* outputDebugStringEx = nullptr;

private:
    fs::path file_;
    void* library_ = nullptr;
};

// A format header of the label's size (0.1 mm), flags, queue and paper
// choice, with the job record over it.
struct Job {
    Job(std::uint16_t width, std::uint16_t length, const std::string& printer, std::uint32_t flags = 0,
        std::uint16_t paperChoice = 0);
    void setPrinter(const std::string& printer);
    std::string printer() const;
    std::vector<std::uint8_t> header;
    PrintCondition condition{};
    YvPrPrintData data{};
    std::uint32_t cut = 1, end = 1, last = 1, typeFlags = 0;
    YvPrJobInfo info{};
};

// The page callback of the tests: records each call and draws a black
// box from (10, 10) dots of the page, 50 dots wide and 30 high; answers
// what the test says.
struct PageCall {
    void* dc;
    std::uint16_t position;
    void* extra;
};
std::vector<PageCall>& pageCalls();
void answerPages(std::int16_t answer, int after = 0);  // the answer from call number `after` on
std::int16_t drawPage(void* dc, std::uint16_t position, void* extra);

// The test printer, started in the process's network namespace.
std::unique_ptr<st::IppPrinter> startPrinter(const fs::path& folder, int dotsPerInch = 254);

}  // namespace wincmn::testing
