// A port's settings: the print-parameter block (the body of every print
// and feed request), the two print-position adjustments, the cutter
// record and the printer's address, with their settings-file texts, and
// the merge of a job's format and print condition into the block.
#pragma once

#include "printengine/protocols/rz74/model.h"
#include "printengine/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printengine::protocols::rz74 {

struct CutterRecord {
    char selected = '1';  // '1' the printer's own cutter, '0' the external rewinder's
    int own = 220;
    int external = 415;
};

struct PortSettings {
    std::uint32_t address = 0;  // IPv4, host order
    std::string block;          // the model's blockSize characters
    int x = 0, y = 0;           // print-position adjustments
    CutterRecord cutter;

    std::string param(const HeadModel& m, int number) const;
    // The value written at the parameter's width ("%0*d", signed where the
    // parameter is); false when the model has no such parameter.
    bool setParam(const HeadModel& m, int number, long value);
    long paramValue(const HeadModel& m, int number) const;
};

PortSettings RzDefaultPortSettings(const HeadModel& m);

// "RZ%02d": "%08lX#" the address, then block byte 26, 37-39, 40-41, each
// parameter but 8 and 12, the X and Y adjustments ("%03d"), each followed
// by '#', and block byte 21.
std::string settingsText(const HeadModel& m, const PortSettings& s);
// "CUTDIST%02d": "1#220#415".
std::string cutterText(const CutterRecord& c);

enum class TextState {
    Read,     // every value read
    Short,    // eight characters or fewer: factory defaults, the address kept
    Damaged,  // a field missing, of the wrong width, not a number or out of range: defaults, the address kept
};
struct ReadSettings {
    PortSettings settings;
    TextState state = TextState::Read;
    std::string why;  // which field was damaged
};
// The texts read back; a damaged text never shifts a value into another
// parameter's place: it gives the factory defaults and says which field.
ReadSettings readSettings(const HeadModel& m, std::string_view text, std::string_view cutter);
std::optional<CutterRecord> readCutter(const HeadModel& m, std::string_view text);

// The pieces of a settings text: the parts between '#', the address of
// its first eight hex digits, and whether a part is a number of exactly
// width characters in low..high (low > high: any), a sign first where
// isSigned.
std::vector<std::string_view> splitFields(std::string_view text);
std::optional<std::uint32_t> hexAddress(std::string_view text);
bool fits(std::string_view part, int width, int low, int high, bool isSigned);

// The job's side of a print or feed request.
struct JobFields {
    std::uint16_t labelWidth = 0;   // format +36, 0.1 mm
    std::uint16_t labelLength = 0;  // format +38
    std::int16_t length84 = 0;      // format +84
    PrintCondition condition{};
    std::uint16_t lowestSpeed = 70, highestSpeed = 200;
};
JobFields jobFieldsOf(const std::uint8_t* fmtHeader, const PrintCondition* condition);
// The block as sent: the port's stored values with the job's written over
// them. The head width goes back into the port's block as well.
std::string RzBuildPrintParams(const HeadModel& m, const JobFields& job, PortSettings& port);
// Copies as "%04d" in block field 33, 9999 for 10000 and more.
void setCopies(const HeadModel& m, std::string& block, std::uint32_t copies);

// Option bits of the print condition and the block byte each goes to.
bool optionBit(const PrintCondition& c, int bit);

// The four address bytes, most significant first.
std::string addressText(std::uint32_t address);    // "%d.%d.%d.%d"
std::string addressDigits(std::uint32_t address);  // "%03d%03d%03d%03d"
std::optional<std::uint32_t> addressOfDigits(std::string_view twelve);
std::optional<std::uint32_t> addressOfText(std::string_view dotted);

}  // namespace printengine::protocols::rz74
