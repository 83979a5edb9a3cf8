// The SCSI relay step: libBusrelay.so bound by its full path in the
// engine's own folder (a bare name would let the loader's search path
// choose which code talks to the printers), its six entries looked up,
// initialised at the engine's load and released at its unload.
#pragma once

#include "later_steps.h"
#include "scsi/busrelay.h"

#include <filesystem>

namespace printengine {

class BusRelay final : public ScsiRelay {
public:
    // True when the library was bound and its layer loaded.
    bool InitScsiDllFnB() override;
    void UnInitScsiDllFnB() override;

    bool bound() const { return module_ != nullptr; }
    // The printer's set-up and one command; kScsiNoAdapter while the
    // library is not bound.
    std::uint8_t W95InitScsiFnUB(ScsiConfigBlock& config) override;
    std::uint8_t W95ExecScsiCmdFnUB(ScsiCommandBlock& command) override;

private:
    void* module_ = nullptr;
    std::uint8_t (*init_)() = nullptr;
    std::uint8_t (*uninit_)() = nullptr;
    std::uint8_t (*initPrinter_)(ScsiConfigBlock*) = nullptr;
    std::uint8_t (*exec_)(ScsiCommandBlock*) = nullptr;
};

BusRelay& busRelay();
// The folder the relay is loaded from: the engine's own, unless a test
// points it elsewhere (empty returns to the engine's).
std::filesystem::path busRelayFolder();
void setBusRelayFolder(const std::filesystem::path& folder);

}  // namespace printengine
