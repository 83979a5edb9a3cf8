// The goods-in and goods-out instruction imports (parts or products): each
// accepted line of the host's file becomes a planned line of t_input or
// t_output that the terminals work, numbered under its order's lock so that
// no other writer takes the same line number. A silent run (the unattended
// scheduler) shows no box: what a box would say goes to the task log.
#pragma once

#include "warehouse/import/host_files.h"
#include "warehouse/import/import_frame.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace exchange {
class Cls_GetData;
}

namespace hostimport {

// 0 parts, 1 finished products.
enum GuideDataType : std::int16_t { kPartsData = 0, kProductsData = 1 };

class GuideImport {
public:
    // Shown after every record of a run from the screen, and at the start
    // of any run: received, errors and added of the direction's frame.
    using CountsDisplay = std::function<void(ResultFrame, const ImportCounts&)>;

    GuideImport();
    ~GuideImport();
    GuideImport(const GuideImport&) = delete;
    GuideImport& operator=(const GuideImport&) = delete;

    void setCountsDisplay(CountsDisplay display) { display_ = std::move(display); }
    // The unattended watch's runs take a file only once it has stood still
    // (size and time) since the watch's previous run: the host may still
    // be writing it.
    void watchFiles(bool on) { watching_ = on; }

    // True when the file was found and read (an empty file included, and a
    // run that a fault ended after the file was opened).
    bool InGuideGet(bool bSilent, std::int16_t DataType);
    bool OutGuideGet(bool bSilent, std::int16_t DataType);

    // The counters of the last run of each direction.
    const ImportCounts& inCounts() const { return inCounts_; }
    const ImportCounts& outCounts() const { return outCounts_; }

    // The received goods-out file of the edition ZORE (one line of
    // 128-byte records) as the comma-separated work file: one line per
    // detail record. The work file's path, or empty when nothing was
    // converted.
    static std::string ConvertOutGuideFile(const std::string& received, const std::string& work, bool bSilent);
    // Tmp/OTmp.csv.
    static std::string OutGuideWorkFile();

    // The record objects a run works with, made at the first run and kept
    // from run to run.
    struct Objects;

private:
    bool run(bool goodsOut, bool bSilent, std::int16_t DataType);

    std::unique_ptr<Objects> objects_;
    // The watch's looks at each kind's file, from one silent run to the next.
    std::map<int, StillWatch> watches_;
    bool watching_ = false;
    CountsDisplay display_;
    ImportCounts inCounts_, outCounts_;
};

}  // namespace hostimport
