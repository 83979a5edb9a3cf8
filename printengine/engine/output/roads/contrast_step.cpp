// The highest contrast of the maker's printer models at a speed, for the
// print-condition dialog and the peel frame: the model's tables read with
// the printer's density, extra value and tuning values, the RZ7 600 limits
// from [Maintenance] when the key holds them in order.
#include "later_steps.h"
#include "output_state.h"
#include "port_roads.h"
#include "printengine/protocols/portprn/contrast.h"
#include "printer_types.h"
#include "settings.h"

namespace printengine {
namespace pp = protocols::portprn;

std::optional<std::uint16_t> portContrastLimit(std::uint16_t type, std::uint16_t speed, std::uint16_t option)
{
    if (type > 18) return std::nullopt;  // the spooler's and the plug-ins' printers say their own
    const OutputState& e = outputState();
    YvPrPrintData model{};
    model.type = type;
    SetDefaultPrintDataFnPV(&model);
    const bool current = e.printData.type == type;
    pp::ContrastInputs in{.type = type,
                          .res = current ? e.printData.density : model.density,
                          .extra = current ? e.printData.extra : static_cast<int>(e.extraValue),
                          .options = option,
                          .tuning = pp::Tuning(e.portParams.values)};
    if (const auto limits = pp::limits600Of(settings::text("Maintenance", pp::kLimits600Key))) in.limits600 = *limits;
    return pp::ContrastLimitFnUW(in, speed);
}

ContrastLimit& portContrastStep()
{
    class Step final : public ContrastLimit {
    public:
        std::optional<std::uint16_t> highest(std::uint16_t type, std::uint16_t speed, std::uint16_t option) override
        {
            return portContrastLimit(type, speed, option);
        }
    };
    static Step& step = *new Step;
    return step;
}

namespace {

ReplaceableStep<ContrastLimit>& limitInPlace()
{
    static auto& step = *new ReplaceableStep<ContrastLimit>(portContrastStep());
    return step;
}

}  // namespace

ContrastLimit& contrastLimit()
{
    return limitInPlace().get();
}

void setContrastLimit(ContrastLimit* limit)
{
    limitInPlace().put(limit);
}

}  // namespace printengine
