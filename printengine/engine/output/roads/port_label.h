// The label as the port roads send it: the 1-bit copy of the engine's
// bitmap (0 = a dot, rows of whole 16-dot words), mirrored by the format's
// flags and shifted by the model's row shift; and the inputs of the
// parameter upload gathered from the job.
#pragma once

#include "platform/gdi/gdi.h"
#include "printengine/protocols/portprn/link.h"
#include "printengine/protocols/portprn/params.h"
#include "road.h"

#include <optional>

namespace printengine {

inline constexpr int kParamRowShift = 95;

// Nothing when the bitmap cannot be read.
std::optional<protocols::portprn::LabelBits> portLabelOf(platform::gdi::HBITMAP label);
// Mirrored by the loaded format's flags (0x1 each row, 0x2 the row order).
void mirrorByFormat(protocols::portprn::LabelBits& label);

protocols::portprn::UploadInputs uploadInputsOf(const RoadContext& c, int copies, int temperature);
protocols::portprn::ContentMapInputs contentMapInputsOf(const RoadContext& c);
// Whether the label's rows and content map fit the drivers' buffers.
bool portLabelFits(const protocols::portprn::LabelBits& label);
// The label copied, checked against the buffers and mirrored; nothing
// with PortMsgUW saying why (no bitmap 40003, unreadable 40069, too wide
// or too long for the buffers 40019).
std::optional<protocols::portprn::LabelBits> preparedLabel(platform::gdi::HBITMAP label);

// The kept label: a count above 0 keeps the bitmap with that count, 0
// takes the kept one with what it has left. The bitmap and count to print.
struct LabelToPrint {
    platform::gdi::HBITMAP bitmap;
    std::uint16_t count;
};
LabelToPrint takeKeptLabel(std::uint16_t count, platform::gdi::HBITMAP bitmap);

}  // namespace printengine
