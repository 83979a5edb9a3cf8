// The print condition a new label format starts from, as the format
// document asks for it: the engine's stored condition and its plug-in
// look-up, so that no second reader of the settings file exists.
#pragma once

#include "labelformat/format_document.h"

#include <cstdint>

namespace printengine {

class EngineConditionSource final : public labelformat::PrintConditionSource {
public:
    labelformat::PrintConditionBytes load() override;
    bool plugInOffers(std::uint16_t printerType) override;
    bool offersItem21(std::uint16_t printerType) override;
    bool offersItem22(std::uint16_t printerType) override;
};

}  // namespace printengine
