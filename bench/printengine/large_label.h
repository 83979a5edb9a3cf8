// The label of the printing benchmarks: 100 x 150 mm with ten fixed
// texts, ten keyed-in texts, a keyed-in Code 128 and a keyed-in QR Code
// (objects 10 to 21 are the inputs), printed to type 170.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "dispatch.h"
#include "draw/symbols.h"
#include "loaded_engine.h"
#include "printengine/engine/tests/label_objects.h"
#include "state.h"
#include "surface.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace printengine::bench {

inline constexpr std::int16_t kLabelWidth = 1000, kLabelLength = 1500;
inline constexpr std::uint16_t kLabelDensity = 120;  // 12 dots per mm

// The thread's own processor time, for benchmarks that time two roads in
// turns: other work on the same core lands on neither side of their ratio
// (the engine runs a job on its caller's thread).
inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The wall time, beside threadSeconds: what a caller waits, the batch
// file's writes and reads included.
inline double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The keyed-in values of one label (objects 10 to 21), lot n: a lot of its
// own in its texts, its Code 128 and its QR Code, as a run of goods labels
// is keyed in.
inline std::vector<std::string> keyedIn(int n)
{
    char lot[16];
    std::snprintf(lot, sizeof lot, "LOT2026-%04d", n);
    const std::string values[] = {"4901234567894", "ITEM-0001", "Pallet rack 1200", lot, std::to_string(n % 100)};
    std::vector<std::string> v;
    for (std::size_t i = 0; i < 10; ++i) v.push_back(values[i % 5]);
    v.push_back(std::string("ITEM-0001-") + lot);
    v.push_back(std::string("4901234567894,ITEM-0001,Pallet rack 1200,") + lot + ",12");
    return v;
}

inline labelformat::testing::Spec largeLabel()
{
    using namespace printengine::testing;
    lt::Spec s;
    s.sheetWidth = kLabelWidth;
    s.sheetHeight = kLabelLength;
    s.printerType = kRasterType;
    for (int i = 0; i < 10; ++i)
        s.objects.push_back(textObject(kFixed, 50, 50 + 60 * i, 16, "Caption " + std::to_string(i)));
    for (int i = 0; i < 10; ++i) s.objects.push_back(textObject(kKeyedIn, 500, 50 + 60 * i, 20, "FIELD"));
    s.objects.push_back(barcodeObject(8, 50, 700, 20));
    s.objects.push_back(symbolObject(20, 50, 1000, 120));
    return s;
}

// The format loaded, printing to type 170 at the label density, with the
// symbol maker for the QR Code.
class RasterEngine {
public:
    explicit RasterEngine(const std::string& format, const std::string& settings = {}) : loaded_(format, settings)
    {
        EngineState& st = state();
        st.printData.type = kRasterType;
        st.printData.density = kLabelDensity;
        st.printData.largestWidth = st.printData.largestLength = 0;
        ok_ = loaded_.ok() && LoadQRMakerDLL() == 1;
    }
    ~RasterEngine()
    {
        FreeDrawSurfaceFnV();
        UnLoadQRMakerDLL();
    }
    RasterEngine(const RasterEngine&) = delete;
    RasterEngine& operator=(const RasterEngine&) = delete;
    bool ok() const { return ok_; }

private:
    LoadedEngine loaded_;
    bool ok_ = false;
};

}  // namespace printengine::bench
