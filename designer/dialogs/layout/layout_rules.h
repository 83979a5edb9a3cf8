// The label layout's rules apart from its dialog: the limits of sheet size
// and label gap by printer (a plug-in's answers or the built-in ones), the
// checks of OK and how the typed values go into the format header.
#pragma once

#include "labelformat/fmt.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace designer::dialogs {

// A quantity's limits in millimetres and the message that refuses it;
// formatted messages receive the minimum and then the maximum.
struct LayoutLimit {
    double least = 0, most = 0;
    std::uint16_t message = 0;
    bool formatted = false;
};

// The fields OK checks against limits, in the order it checks them.
enum class LayoutField { Width, Height, Gap, Top, Bottom, Left, Right };

struct LayoutLimits {
    LayoutLimit width, height, gap;
    // Only a printer that limits its margins has them.
    std::optional<std::array<LayoutLimit, 4>> margins;  // top, bottom, left, right
};

// A plug-in's control entry bound to the format's printer number: asks one
// code, the answer into buffer; 0 when the plug-in gives no answer.
using IoControl = std::function<std::uintptr_t(std::uint32_t code, void* buffer)>;

// The limits for a printer type: a plug-in type (256 and up) with a
// control entry asks it, every other type gets the built-in ones. A
// question the plug-in leaves unanswered keeps that built-in limit.
LayoutLimits layoutLimits(std::uint16_t printerType, const IoControl& io);

// What the dialog's fields hold, as typed (millimetres).
struct LayoutEntry {
    std::string width, height, gap;
    std::string top, bottom, left, right;
    std::string rowGap, columnGap, furtherLength;
    std::string rows, columns;
    int order = 0;           // 0-3
    bool landscape = false;  // orientation
    int paper = -1;          // -1 when the box has no selection
};

// The fields filled from a header (sizes with one decimal).
LayoutEntry layoutEntryOf(const labelformat::FmtHeader& h);

// The standard paper sizes by paper index 1-5, in millimetres.
struct PaperSize {
    int width, height;
};
std::optional<PaperSize> paperSize(int index);
inline constexpr int kPaperCount = 6;
inline constexpr std::uint16_t kPaperTextFirst = 4410;

struct LayoutRefusal {
    LayoutField field;
    LayoutLimit limit;
};

// Checks every limited field, then stores everything at once: a refusal
// leaves the header as it was.
std::optional<LayoutRefusal> acceptLayout(const LayoutEntry& entry, const LayoutLimits& limits,
                                          labelformat::FmtHeader& h);

// The refusal's message text from the message's own text (CP932): the
// minimum and the maximum put into a formatted one, any other as it is.
std::string refusalText(const LayoutRefusal& refusal, const std::string& messageText);

}  // namespace designer::dialogs
