#include "designer/engine_conditions.h"

#include "common/yvlib.h"
#include "platform/spool/spool.h"
#include "printengine/builtin.h"

#include <cstring>
#include <string_view>

namespace designer {

// The plug-in that serves the current printer type, kept bound while the
// designer runs and released at exit.
struct EngineConditions::Bound {
    printengine::PrinterPlugIn plugIn;
    ~Bound()
    {
        if (plugIn.bound()) printengine::FreePrinterPlugInFnBL(&plugIn);
    }
};

std::uint16_t installationPrinterType()
{
    return platform::spool::defaultQueue() ? kDefaultQueueType : kRasterFileType;
}

std::uint16_t printerHeadDensity(const labelformat::PrintConditionBytes& c)
{
    // Types 14 and 16 keep their QKD option in the density's byte.
    if (c.printerType == 14 || c.printerType == 16) return 0;
    if (c.headDensity != 0) return c.headDensity;
    // A condition that names no density prints at its printer's.
    YvPrPrintData data{};
    data.type = c.printerType;
    data.printerNo = c.printerNumber;
    printengine::LoadPrinterDataFnV(&data);
    return data.density;
}

EngineConditions::EngineConditions() : bound_(std::make_unique<Bound>()) {}

EngineConditions::~EngineConditions() = default;

labelformat::PrintConditionBytes EngineConditions::load()
{
    PrintCondition c{};
    printengine::LoadPrintCondFnPV(&c);
    // A settings file that names no printer yet is a fresh installation's:
    // its printer is the one its formats were made for, the default CUPS
    // queue when there is one, else the raster file, never a SCSI printer
    // the machine most likely lacks.
    char stored[16] = "";
    if (GetPrivateProfileString("Print Condition", "PrinterType", "", stored, sizeof stored, MQLGetIniFileName()) == 0)
        c.type = installationPrinterType();
    static_assert(sizeof c == labelformat::kPrintConditionBytes);
    // The engine's record and the header's are the same 20 bytes.
    return labelformat::decodeCondition(std::string_view(reinterpret_cast<const char*>(&c), sizeof c));
}

void EngineConditions::save(const labelformat::PrintConditionBytes& condition)
{
    const std::string bytes = labelformat::encodeCondition(condition);
    PrintCondition c{};
    std::memcpy(static_cast<void*>(&c), bytes.data(), sizeof c);
    printengine::SavePrintCondFnV(&c);
}

bool EngineConditions::plugInOffers(std::uint16_t printerType)
{
    if (bound_->plugIn.bound() && bound_->plugIn.servesType(printerType)) return true;
    if (bound_->plugIn.bound()) printengine::FreePrinterPlugInFnBL(&bound_->plugIn);
    return printengine::FindPrinterPlugInFnBL(printerType, &bound_->plugIn) == 1;
}

bool EngineConditions::offersItem21(std::uint16_t printerType)
{
    return printengine::QueryCondItem21FnBL(printerType, bound_->plugIn.bound() ? &bound_->plugIn : nullptr) != 0;
}

bool EngineConditions::offersItem22(std::uint16_t printerType)
{
    return printengine::QueryCondItem22FnBL(printerType, bound_->plugIn.bound() ? &bound_->plugIn : nullptr) != 0;
}

}  // namespace designer
