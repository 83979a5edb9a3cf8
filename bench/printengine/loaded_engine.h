// An engine for the benchmarks: a settings file and a format of their own
// in a fresh folder, the format selected with a printer that is always
// ready; everything removed again at the end.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "common/internal.h"
#include "dispatch.h"
#include "format_load.h"
#include "format_select.h"
#include "later_steps.h"
#include "lifetime.h"
#include "state.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace printengine::bench {

class LoadedEngine {
public:
    LoadedEngine(const std::string& format, const std::string& settings = {})
    {
        char name[] = "/tmp/engine_benchXXXXXX";
        dir_ = ::mkdtemp(name);
        yvlib::setSettingsPath((dir_ / "MARQUILL.INI").string());
        std::ofstream(dir_ / "MARQUILL.INI") << settings;
        const std::filesystem::path path = dir_ / "label.fmt";
        std::ofstream(path, std::ios::binary) << format;
        state() = EngineState{};
        setPreparedDevice(&ready_);
        ok_ = SelectFmtDbsFnSW(path.string().c_str(), 0) == 0;
    }
    ~LoadedEngine()
    {
        DeleteEngineTmpFilesFnV();
        setPreparedDevice(nullptr);
        std::filesystem::remove_all(dir_);
    }
    LoadedEngine(const LoadedEngine&) = delete;
    LoadedEngine& operator=(const LoadedEngine&) = delete;
    bool ok() const { return ok_; }

private:
    class Ready final : public DevicePreparation {
    public:
        int InitPrintDeviceFnSW(YvPrPrintData&) override { return 0; }
    };
    std::filesystem::path dir_;
    Ready ready_;
    bool ok_ = false;
};

}  // namespace printengine::bench
