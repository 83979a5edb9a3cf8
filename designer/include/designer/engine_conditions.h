// The print engine's routines behind the format document's print-condition
// questions: the condition of the settings file and the plug-in look-up.
#pragma once

#include "labelformat/format_document.h"

#include <memory>

namespace designer {

// The printer a fresh installation prints on, as its own formats were
// made: the default CUPS queue when the user has one, else the raster file.
inline constexpr std::uint16_t kDefaultQueueType = 130, kRasterFileType = 170;
std::uint16_t installationPrinterType();
// The head density in dots per 10 mm a condition prints at: the one it
// holds, else its printer type's; 0 when the condition cannot tell.
std::uint16_t printerHeadDensity(const labelformat::PrintConditionBytes& c);

class EngineConditions : public labelformat::PrintConditionSource {
public:
    EngineConditions();
    ~EngineConditions() override;
    labelformat::PrintConditionBytes load() override;
    bool plugInOffers(std::uint16_t printerType) override;
    bool offersItem21(std::uint16_t printerType) override;
    bool offersItem22(std::uint16_t printerType) override;
    // SavePrintCondFnV: the condition into section "Print Condition".
    void save(const labelformat::PrintConditionBytes& condition);

private:
    struct Bound;
    std::unique_ptr<Bound> bound_;
};

}  // namespace designer
