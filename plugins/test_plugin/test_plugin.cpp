// The in-tree test plug-in: the contract over a scripted printer link. The
// script (a file named by YVPR_TEST_SCRIPT) says per port which step fails
// with which code, one "port step error [detail]" per line, steps open,
// ready, send, feed, or "port finish result [remaining]"; after a stop the
// port's finish answers -3 (stopped) until the next send; "port send@N error"
// fails only the Nth send of the process on the port, whose label the
// printer then never got. Every call to the link is
// appended to the file named by YVPR_TEST_CALLS as "type step port"; an
// opening while the port has an owner window adds "type window port".
// Every label sent is described in the file named by YVPR_TEST_LABELS and,
// when YVPR_TEST_BITMAPS names a folder, kept there as a picture
// label-0001.pbm, label-0002.pbm, ... (label-NNNN.pgm for a label that is
// not one bit deep), so that a test can read the printed symbols.
#include "platform/gdi/gdi.h"
#include "plugins/contract.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#ifndef YVPR_TEST_TYPE
#error "each build of the test plug-in names its type"
#endif

namespace plugins {
namespace {

struct Step {
    std::uint32_t error = kNoError;
    std::uint32_t detail = kNoError;
    bool found = false;
};

Step scripted(int port, const char* step)
{
    Step s;
    const char* file = std::getenv("YVPR_TEST_SCRIPT");
    if (!file) return s;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int p = 0;
        std::string name;
        if (!(words >> p >> name) || p != port + 1 || name != step) continue;
        long error = 0;
        words >> error;
        s.error = static_cast<std::uint32_t>(error);
        if (!(words >> s.detail)) s.detail = kNoError;
        s.found = true;
    }
    return s;
}

void record(const char* step, int port)
{
    if (const char* file = std::getenv("YVPR_TEST_CALLS")) {
        std::ofstream out(file, std::ios::app);
        out << YVPR_TEST_TYPE << ' ' << step << ' ' << port + 1 << '\n';
    }
}

// Every label sent, to the file named by YVPR_TEST_LABELS, as "port
// copies width x height speed option checksum": what the host handed over
// with the label and the condition it printed under.
void recordLabel(int port, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job)
{
    const char* file = std::getenv("YVPR_TEST_LABELS");
    if (!file) return;
    namespace gdi = platform::gdi;
    gdi::BitmapDesc d;
    std::uint64_t sum = 0xcbf29ce484222325ull;  // FNV-1a over the rows
    if (bitmap && gdi::getBitmap(static_cast<gdi::HBITMAP>(bitmap), &d)) {
        std::vector<std::uint8_t> rows(gdi::bitmapRowBytes(d.width, d.bitsPixel) * std::size_t(d.height));
        gdi::getBitmapBits(static_cast<gdi::HBITMAP>(bitmap), static_cast<long>(rows.size()), rows.data());
        for (std::uint8_t b : rows) sum = (sum ^ b) * 0x100000001b3ull;
    }
    std::ofstream out(file, std::ios::app);
    out << port + 1 << ' ' << copies << ' ' << d.width << 'x' << d.height << ' '
        << (job.condition ? job.condition->speed : 0) << ' ' << std::hex << (job.condition ? job.condition->option : 0)
        << ' ' << sum << std::dec << '\n';
}

// The label as a portable bitmap: the next free number in the folder
// named by YVPR_TEST_BITMAPS, counted from the files there, because the
// host may unload and load the plug-in between labels.
void keepBitmap(void* bitmap)
{
    const char* folder = std::getenv("YVPR_TEST_BITMAPS");
    if (!folder || !bitmap) return;
    namespace gdi = platform::gdi;
    namespace fs = std::filesystem;
    gdi::BitmapDesc d;
    if (!gdi::getBitmap(static_cast<gdi::HBITMAP>(bitmap), &d) || d.width <= 0 || d.height <= 0) return;
    const std::size_t rowBytes = gdi::bitmapRowBytes(d.width, d.bitsPixel);
    std::vector<std::uint8_t> rows(rowBytes * std::size_t(d.height));
    gdi::getBitmapBits(static_cast<gdi::HBITMAP>(bitmap), static_cast<long>(rows.size()), rows.data());
    std::error_code ec;
    fs::create_directories(folder, ec);
    int number = 1;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++number;
    std::ostringstream name;
    name << "label-" << std::setw(4) << std::setfill('0') << number << (d.bitsPixel == 1 ? ".pbm" : ".pgm");
    std::ofstream out(fs::path(folder) / name.str(), std::ios::binary);
    const std::size_t width = static_cast<std::size_t>(d.width);
    if (d.bitsPixel == 1) {
        // A set bit of the label is paper, a set bit of a PBM is ink.
        out << "P4\n" << d.width << ' ' << d.height << '\n';
        const std::size_t used = (width + 7) / 8;
        for (int y = 0; y < d.height; ++y) {
            std::string line(used, '\0');
            for (std::size_t i = 0; i < used; ++i) line[i] = static_cast<char>(~rows[std::size_t(y) * rowBytes + i]);
            if (width % 8) line[used - 1] = static_cast<char>(line[used - 1] & (0xFF00 >> (width % 8)));
            out << line;
        }
        return;
    }
    // Deeper labels as grey: the mean of the colour bytes of each pixel.
    const std::size_t bytes = std::max<std::size_t>(1, d.bitsPixel / 8);
    out << "P5\n" << d.width << ' ' << d.height << "\n255\n";
    for (int y = 0; y < d.height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* px = &rows[std::size_t(y) * rowBytes + x * bytes];
            const std::size_t colours = std::min<std::size_t>(bytes, 3);
            unsigned sum = 0;
            for (std::size_t c = 0; c < colours; ++c) sum += px[c];
            out << static_cast<char>(sum / colours);
        }
}

LinkResult answer(int port, const char* step)
{
    record(step, port);
    const Step s = scripted(port, step);
    return {s.error, s.detail};
}

class ScriptedLink final : public PrinterLink {
public:
    LinkResult open(int port, bool& historyControl) override
    {
        historyControl = scripted(port, "history").found;
        if (portState(port).ownerWindow) record("window", port);
        return answer(port, "open");
    }
    void close(int port) override { record("close", port); }
    LinkResult ready(int port, bool peelCheck) override { return answer(port, peelCheck ? "ready-peel" : "ready"); }
    LinkResult send(int port, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job) override
    {
        stopped_[static_cast<std::size_t>(port)] = false;
        const std::string nth = "send@" + std::to_string(++sends_[static_cast<std::size_t>(port)]);
        if (const Step once = scripted(port, nth.c_str()); once.found) {
            record("send", port);
            return {once.error, once.detail};
        }
        recordLabel(port, copies, bitmap, job);
        keepBitmap(bitmap);
        return answer(port, "send");
    }
    int finished(int port, std::uint32_t, std::int32_t& remaining, LinkResult& result) override
    {
        record("finish", port);
        // A stopped printer keeps the labels it did not print.
        if (stopped_[static_cast<std::size_t>(port)]) return -3;
        const Step s = scripted(port, "finish");
        remaining = s.found && s.detail != kNoError ? static_cast<std::int32_t>(s.detail) : 0;
        const int code = s.found ? static_cast<int>(static_cast<std::int32_t>(s.error)) : 1;
        if (code == -1) result = {60401, 111};
        return code;
    }
    bool stop(int port) override
    {
        record("stop", port);
        stopped_[static_cast<std::size_t>(port)] = true;
        return true;
    }
    LinkResult feed(int port, const YvPrJobInfo&) override { return answer(port, "feed"); }
    std::string address(int port) override
    {
        record("address", port);
        return "127.0.0." + std::to_string(port + 1);
    }

private:
    std::array<bool, kPortCount> stopped_{};
    std::array<unsigned, kPortCount> sends_{};
};

const char* ownText(std::uint32_t number)
{
    switch (number) {
        case 60400:
            return "IP address is not set";
        case 60401:
            return "Cannot connect: ";
        default:
            return nullptr;
    }
}

}  // namespace

const PlugInTraits& plugInTraits()
{
    static const PlugInTraits traits{
        YVPR_TEST_TYPE,
        YVPR_TEST_NAME,
        "YVPRTEST",
        300,
        {YVPR_TEST_TYPE, 0, 120, 70, 200, 1280, 5000, 0, 0, 0, 0},
        {YVPR_TEST_TYPE, 150, 70, 0, 0, 0, 0, 0, 0, 0x4, 0, 0},
        ownText,
    };
    return traits;
}

PrinterLink& printerLink()
{
    static ScriptedLink link;
    return link;
}

}  // namespace plugins
