// The RZ53RSE V2 printer's print parameters: a string of 50 fixed-width
// decimal fields (136 characters) and a slot for the label length in
// dots, sent whole with every feed and print; the print-condition block
// built from the job; and the body of FES and PRS.
#pragma once

#include "printengine/protocols/rz74/params.h"

#include <cstdint>
#include <span>
#include <string>

namespace printengine::protocols::rz53 {

using rz74::JobFields;

inline constexpr int kScale = 80;  // dots per 10 mm
inline constexpr std::size_t kParamsLength = 136, kSentLength = 140, kConditionLength = 28;

struct ParamField {
    int number;
    int width;
    const char* fallback;  // factory default, exactly `width` characters
    bool isSigned = false;
};
std::span<const ParamField> paramFields();
// Where a field starts in the string; -1 for a number that is none.
int paramPosition(int number);

struct Rz53Settings {
    std::string params;  // kSentLength characters: the fields, then the length slot
    int x = 0, y = 0;    // print-position adjustments, -16..16 dots

    std::string param(int number) const;
    long paramValue(int number) const;  // -1 when not a number
    // "%0*d", signed fields with the padding after the sign.
    bool setParam(int number, long value);
};

Rz53Settings RzDefaultPortSettings();

// The printer as a head of the family, for what it shares with the RZ74
// printers: the model header, the scale, and the image as DTI blocks of
// five rows of the factory head width (640 dots, 80 bytes a row).
const rz74::HeadModel& imageHead();

// The 28-character print-condition block of the job; option bit 8 of the
// condition goes into parameter 10 of the port as well.
std::string RzBuildPrintParams(const JobFields& job, Rz53Settings& port);

// The fields of FES (feed) or PRS (print copies) from frame offset 13:
// the condition block, "0001" or the copies ("%04d", 9999 for 10000 and
// more), and the port's parameters with the label length in their slot,
// parameter 45 sent as '0' and, in PRS, parameter 10 '1' only when the
// job cuts after the label and option bit 8 is set.
enum class Body { Feed, Print };
std::string requestFields(Body kind, const JobFields& job, std::uint32_t copies, bool cutAfter, Rz53Settings& port);

}  // namespace printengine::protocols::rz53
