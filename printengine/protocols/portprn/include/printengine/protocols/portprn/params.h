// The parameter upload of the maker's parallel-port and card printers
// (types 3-13): the models by type (pair count, the pairs that open the
// list), the width functions, and the parameter table (number and rule)
// that turns the print condition, the label, the head temperature and the
// 109 tuning values into the pairs of one command 112 or 80. Pure: the
// caller gathers the inputs and sends the bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace printengine::protocols::portprn {

inline constexpr int kTuningCount = 109;
// Tuning values by position 1-109 ([0] unused), each signed 32-bit of which
// a pair carries the low 16 bits.
using Tuning = std::span<const std::int32_t, kTuningCount + 1>;

struct Pair {
    std::uint8_t number;
    std::uint16_t value;
    bool operator==(const Pair&) const = default;
};

inline constexpr std::uint8_t kCmdSetParams = 112, kCmdChangeParams = 80;

bool isParallelType(int type);  // 3, 6, 9
bool isCardType(int type);      // 4, 5, 7, 8, 10, 11, 12, 13
bool isPciCardType(int type);   // 8, 10, 11, 13

// What one upload reads.
struct UploadInputs {
    int type = 3;
    int res = 80;  // head density, dots per 10 mm
    int extra = 0;
    int speed = 0, contrast = 0, cutCount = 0;
    int conditionOffset12 = 0;  // the print condition's value at offset 12
    std::uint32_t options = 0;  // the print condition's option flags
    int widthTenths = 0;        // label width, 0.1 mm
    int widthDots = 0;          // the same in dots
    int lengthDots = 0, gapDots = 0;
    int drawingWidthDots = 0;
    bool labelCut = false;
    int setIndex = 0;
    bool feeding = false;  // the feed operations run (port operation mode 2)
    int temperature = 25;  // whole degrees C, 0-35
    int statusWord7 = 0;   // the card's version word (97 changes parameter 139)
    int copies = 1;
    Tuning tuning;
};

// The pairs of the upload in order, the model's opening pairs first. The
// extra value that types 12 and 13 limit to 7 comes back in `extraOut`.
std::vector<Pair> uploadPairs(const UploadInputs& in, int* extraOut = nullptr);
// Pairs the type sends (its count byte); 0 for a type that has none.
int pairCountOf(int type);

// Which command an upload is: 112 when the label size or the options
// changed since the last one (or there was none), else 80.
struct UploadMemory {
    int lengthDots = 0, gapDots = 0;
    std::uint32_t options = 0xFFFF;
    std::uint8_t commandFor(const UploadInputs& in) const;
    void remember(const UploadInputs& in);
};

// The whole command: command byte, count byte, the pairs (value high byte
// first).
std::vector<std::uint8_t> uploadCommand(std::uint8_t command, std::span<const Pair> pairs);

// The width functions (w in whole mm; divisions truncate toward zero).
std::uint8_t InterpByWidthFnUB(int w, int at80, int at40);
std::uint8_t PickByWidthFnUB(int w, int below60, int from60);
std::uint16_t PickByWidth2FnUW(int w, int from60, int below60);
std::uint16_t InterpByWidthFnUW(int w, int at80, int at40);
std::uint16_t CalcWidthOffsetFnV(int a, int b, int temperature, int speed, int w);

// The pairs of the job's initialisation (six base parameters after 112, 6).
std::vector<Pair> initPairs(int type, std::int32_t typeFlags);

}  // namespace printengine::protocols::portprn
