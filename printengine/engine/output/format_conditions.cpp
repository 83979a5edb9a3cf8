#include "format_conditions.h"

#include "conditions.h"

namespace printengine {
namespace {

// The plug-in serving a type, held while a question is asked of it and
// released after, so that asking leaves the engine's own plug-in alone.
class PlugInOfType {
public:
    explicit PlugInOfType(std::uint16_t type) : found_(type >= 256 && FindPrinterPlugInFnBL(type, &plugIn_) == 1) {}
    ~PlugInOfType() { FreePrinterPlugInFnBL(&plugIn_); }
    PlugInOfType(const PlugInOfType&) = delete;
    PlugInOfType& operator=(const PlugInOfType&) = delete;

    bool found() const { return found_; }
    const PrinterPlugIn* get() const { return found_ ? &plugIn_ : nullptr; }

private:
    PrinterPlugIn plugIn_;
    bool found_;
};

}  // namespace

labelformat::PrintConditionBytes EngineConditionSource::load()
{
    PrintCondition c{};
    LoadPrintCondFnPV(&c);
    // Both records are the same 20 bytes; the names differ by who reads them.
    labelformat::PrintConditionBytes b;
    b.printerType = c.type;
    b.speed = c.speed;
    b.contrast = c.contrast;
    b.cutCount = c.cutNum;
    b.printerNumber = c.printerNo;
    b.headDensity = c.headDpm;
    b.qkdSlip = c.slip;
    b.zero7 = c.unused;
    b.optionValue = c.override1;
    b.optionFlags = c.option;
    b.secondOptionValue = c.override2;
    b.zero18 = c.override3;
    return b;
}

bool EngineConditionSource::plugInOffers(std::uint16_t printerType)
{
    return PlugInOfType(printerType).found();
}

bool EngineConditionSource::offersItem21(std::uint16_t printerType)
{
    const PlugInOfType plugIn(printerType);
    return QueryCondItem21FnBL(printerType, plugIn.get()) != 0;
}

bool EngineConditionSource::offersItem22(std::uint16_t printerType)
{
    const PlugInOfType plugIn(printerType);
    return QueryCondItem22FnBL(printerType, plugIn.get()) != 0;
}

}  // namespace printengine
