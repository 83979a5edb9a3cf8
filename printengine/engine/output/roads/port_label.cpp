#include "port_label.h"

#include "draw/bitmap.h"
#include "mono_label.h"
#include "output_state.h"
#include "port_devices.h"
#include "printengine/protocols/raster.h"
#include "surface.h"
#include "text_helpers.h"

namespace printengine {
namespace pp = protocols::portprn;

namespace {
constexpr std::uint32_t kMirrorRows = 0x1, kMirrorOrder = 0x2;
}

std::optional<pp::LabelBits> portLabelOf(platform::gdi::HBITMAP bitmap)
{
    const MonoLabel mono(bitmap);
    const std::optional<protocols::MonoRaster> raster = protocols::rasterOf(mono.get());
    if (!raster) return std::nullopt;
    pp::LabelBits l{raster->width, raster->height, static_cast<std::size_t>((raster->width + 15) / 16 * 2), {}};
    l.bits.assign(l.rowBytes * static_cast<std::size_t>(l.rows), 0xFF);
    for (int y = 0; y < l.rows; ++y)
        for (std::size_t i = 0; i < raster->rowBytes(); ++i)
            l.row(y)[i] = static_cast<std::uint8_t>(~raster->row(y)[i]);
    // Dots past the width of the raster's last byte stay white.
    if (const int spare = raster->width % 8)
        for (int y = 0; y < l.rows; ++y) l.row(y)[raster->rowBytes() - 1] |= static_cast<std::uint8_t>(0xFF >> spare);
    return l;
}

void mirrorByFormat(pp::LabelBits& l)
{
    const std::uint32_t flags = outputState().format.file.header.formatFlags;
    const auto w = static_cast<std::uint16_t>(l.width), h = static_cast<std::uint16_t>(l.rows);
    const auto bytes = static_cast<std::uint16_t>(l.rowBytes);
    if (flags & kMirrorRows) MirrorImageFnV(w, h, 0, l.bits.data(), bytes);
    if (flags & kMirrorOrder) MirrorImageFnV(w, h, 1, l.bits.data(), bytes);
}

pp::UploadInputs uploadInputsOf(const RoadContext& c, int copies, int temperature)
{
    OutputState& e = outputState();
    const auto& h = e.format.file.header;
    return pp::UploadInputs{.type = c.printData.type,
                            .res = c.printData.density,
                            .extra = c.printData.extra,
                            .speed = c.condition.speed,
                            .contrast = c.condition.contrast,
                            .cutCount = c.condition.cutNum,
                            .conditionOffset12 = c.condition.override1,
                            .options = c.condition.option,
                            .widthTenths = h.sheetWidth,
                            .widthDots = PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetWidth)),
                            .lengthDots = PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetHeight)),
                            .gapDots = PrtMmToDotFnSW(static_cast<std::int16_t>(h.labelGap)),
                            .drawingWidthDots = drawSurface().dotWidth,
                            .labelCut = e.LabelCutBL != 0,
                            // The set index is the job stage's; labels reach this road set by set
                            // only through it, so the output stage sends the first set's values.
                            .setIndex = 0,
                            .feeding = portState().operationMode == 2,
                            .temperature = temperature,
                            .copies = copies,
                            .tuning = pp::Tuning(e.portParams.values)};
}

pp::ContentMapInputs contentMapInputsOf(const RoadContext& c)
{
    const auto& h = outputState().format.file.header;
    return pp::ContentMapInputs{.lengthDots = PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetHeight)),
                                .gapDots = PrtMmToDotFnSW(static_cast<std::int16_t>(h.labelGap)),
                                .speed = c.condition.speed,
                                .unit = c.printData.density / 10,
                                .minimumShare = outputState().portParams.at(12)};
}

bool portLabelFits(const pp::LabelBits& l)
{
    const auto& h = outputState().format.file.header;
    return pp::rowFits(l.width) && pp::mapFits(PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetHeight)));
}

std::optional<pp::LabelBits> preparedLabel(platform::gdi::HBITMAP bitmap)
{
    constexpr std::uint16_t kMsgNoCopy = 40003, kMsgUnreadable = 40069, kMsgWider = 40019;
    std::optional<pp::LabelBits> label = portLabelOf(bitmap);
    if (!label) {
        portState().PortMsgUW = bitmap ? kMsgUnreadable : kMsgNoCopy;
        return std::nullopt;
    }
    if (!portLabelFits(*label)) {
        portState().PortMsgUW = kMsgWider;
        return std::nullopt;
    }
    mirrorByFormat(*label);
    return label;
}

LabelToPrint takeKeptLabel(std::uint16_t count, platform::gdi::HBITMAP bitmap)
{
    KeptLabel& kept = portState().kept;
    if (count > 0) {
        kept = KeptLabel{bitmap, count, 0};
        return {bitmap, count};
    }
    return {kept.bitmap, static_cast<std::uint16_t>(kept.total - kept.printed)};
}

}  // namespace printengine
