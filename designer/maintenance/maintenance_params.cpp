/*
 * Ties the input fields of four tables to positions in one list of 32-bit maintenance values and
 * gives each field a caption and a tooltip. shownParams turns the values into texts by field id,
 * storeParams checks typed texts and puts them back, and SaveMaintenanceParamFnV writes the whole
 * list to the settings file under a key taken from the print engine's table of printer types.
 * Positions count from 1 in the tables and from 0 in the list, so each access subtracts 1. Flag
 * rows own a single bit of their value, and several of them share one position.
 */
#include "designer/maintenance_params.h"

#include "common/yvlib.h"
#include "printengine/builtin.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace designer {

namespace {

// The result for a given path points into the argument, so it is good only as long as that string
// lives.
const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

// Positions that maintenanceText writes with a sign. The rows marked F::Signed (98, 99 and 105)
// must be listed here too: without its entry a stored -5 would be written as 4294967291. Position
// 95 has no row in the tables below.
constexpr std::size_t kSignedPositions[] = {95, 98, 99, 105};

using F = ParamField;
// Bit 0 of the value at kMaintenanceFlagsPosition; kHighLevelRows uses bits 1 to 5 of the same
// value. A row gives the field's id, its position, its kind (a number when left out) and, for a
// flag, its bit.
constexpr std::uint32_t kMaintenanceFlag = 0x1;

// clang-format off
constexpr ParamRow kMaintenanceRows[] = {
    {20101, 1}, {20102, 2}, {20118, 3}, {20117, 4}, {20103, 5}, {20104, 6}, {20105, 7}, {20106, 8}, {20107, 9},
    {21013, 10}, {20114, 11}, {20115, 12},
    {20109, 13}, {20110, 14}, {20111, 15}, {20112, 16}, {20113, 17},
    {20108, kMaintenanceFlagsPosition, F::Flag, kMaintenanceFlag},
    {20408, 52},
    {20156, 103}, {20157, 104},
    {21014, 105, F::Signed},
};
// Some of these values can be edited from other tables as well: 18, 94, 106 and 107 stand in
// kTorqueRows under the same ids, and 52 stands in kMaintenanceRows under the id 20408 instead of
// 21008. A changed position has to be changed in both places.
constexpr ParamRow kRz53RsRows[] = {
    {20201, 18}, {21008, 52}, {20244, 94},
    {21003, 96}, {21004, 97}, {21002, 98, F::Signed}, {21001, 99, F::Signed}, {21006, 100}, {21005, 101},
    {21007, 102}, {20245, 106}, {20246, 107},
};
// The five flag rows at the end share the value at kMaintenanceFlagsPosition with the flag of
// kMaintenanceRows, so each needs a bit of its own. The flag at position 88 has a value to itself.
constexpr ParamRow kHighLevelRows[] = {
    {20401, 51},
    {20402, 55}, {20404, 56}, {20405, 57}, {20410, 58}, {20403, 59}, {20409, 60}, {20411, 61}, {20417, 62},
    {20412, 63}, {20407, 64}, {20414, 65}, {20413, 66}, {20415, 67}, {20416, 68},
    {20421, 76}, {20422, 77}, {20423, 78}, {20419, 79}, {20420, 80}, {20426, 81}, {20427, 82}, {20433, 83},
    {20432, 84},
    {20428, 86}, {20429, 88, F::Flag, 0x1}, {20430, 89}, {20120, 92},
    {20431, kMaintenanceFlagsPosition, F::Flag, 0x2}, {20424, kMaintenanceFlagsPosition, F::Flag, 0x4},
    {20425, kMaintenanceFlagsPosition, F::Flag, 0x8}, {20406, kMaintenanceFlagsPosition, F::Flag, 0x10},
    {20434, kMaintenanceFlagsPosition, F::Flag, 0x20},
};
// The ids 20247 and 20249 both stand for position 19. shownParams gives both the same text; when
// storeParams gets a text for both, the later row, 20249, decides the value.
constexpr ParamRow kTorqueRows[] = {
    {20201, 18}, {20247, 19}, {20249, 19}, {20203, 20}, {20202, 21},
    {20204, 23}, {20205, 24}, {20206, 25}, {20207, 26}, {20208, 27}, {20209, 28}, {20210, 29}, {20211, 30},
    {20212, 31}, {20213, 32}, {20214, 33}, {20215, 34}, {20216, 35}, {20217, 36}, {20218, 37}, {20219, 38},
    {20220, 39}, {20221, 40}, {20222, 41}, {20223, 42}, {20224, 43}, {20225, 44}, {20226, 45}, {20227, 46},
    {20228, 47}, {20229, 48}, {20230, 49}, {20231, 50},
    {20238, 53}, {20239, 54},
    {20232, 69}, {20233, 70}, {20234, 71}, {20235, 72},
    {20241, 73}, {20240, 74}, {20242, 75},
    {20243, 87}, {20236, 90}, {20237, 91}, {20244, 94}, {20245, 106}, {20246, 107}, {20248, 109},
};
// clang-format on

// What each field sets, in its caption, with a note for the tooltip where
// the caption alone leaves out how the print engine uses it. A position
// the engine only passes on to the printer is named by the printer
// parameter it is sent as; a flag row by its position and bit.
struct Caption {
    // Counted from 1 like ParamRow::position; together with the bit it is what captionOf looks
    // for.
    std::size_t position;
    std::uint32_t bit;  // a flag row's bit, 0 for a number
    const char* text;
    const char* note = nullptr;
};
// These three notes serve several captions: a value sent in proportion to the label width, a shift
// added when peeling, and a correction by the head temperature's distance from 25 ℃.
constexpr const char* kByWidth = "その間のラベル幅では、幅に比例した値を送ります。";
constexpr const char* kPeelShift = "剥離のとき、ギャップ位置とマーク位置に幅に比例して加えます。";
constexpr const char* kByTemperature = "ヘッド温度 25 ℃ からの差で補正して送ります。";
// clang-format off
constexpr Caption kCaptions[] = {
    {1, 0, "プリンタ設定値 16"},
    {2, 0, "プリンタ設定値 15"},
    {3, 0, "プリンタ設定値 13"},
    {4, 0, "予備 (プリンタに送らない)"},
    {5, 0, "ギャップ位置 (ドット)", "印字条件のギャップ位置 (番号B) の既定値。プリンタ設定値 8 として送ります。"},
    {6, 0, "マーク位置 (ドット)", "印字条件のマーク位置 (番号C) の既定値。プリンタ設定値 9 として送ります。"},
    {7, 0, "プリンタ設定値 10"},
    {8, 0, "プリンタ設定値 11"},
    {9, 0, "カット位置 (ドット)", "印字条件のカット位置 (番号A) の既定値。プリンタ設定値 12 として送ります。"},
    {10, 0, "プリンタ設定値 17"},
    {11, 0, "ヘッド寿命 (km)", "プリンタの走行距離がこの距離を超えると、印字の前に知らせます。プリンタ設定値 19 としても送ります。"},
    {12, 0, "リボンセーブの上限 (%)", "リボンセーブでリボンを止めるのは、ラベルとギャップの長さのこの割合までです。プリンタ設定値 18 としても送ります。"},
    {13, 0, "履歴制御値 1", "履歴制御するときの濃度上限の補正にも使います。"},
    {14, 0, "履歴制御値 2"},
    {15, 0, "履歴制御値 3"},
    {16, 0, "履歴制御値 4"},
    {17, 0, "履歴制御値 5", "16 ドット/mm のヘッドで履歴制御するときの濃度上限の補正にも使います。"},
    {18, 0, "プリンタ設定値 23 (幅128mm)", "RZ53R では幅 80 mm の値です。その間のラベル幅では、幅に比例した値を送ります。"},
    {19, 0, "プリンタ設定値 24 (幅128mm)", "カードのプリンタでは、その間のラベル幅で幅に比例した値を送ります。"},
    {20, 0, "プリンタ設定値 25 (最初の組)", "2 組目からは 20 として送ります。"},
    {21, 0, "プリンタ設定値 26"},
    {kMaintenanceFlagsPosition, 0x1, "履歴制御する"},
    {kMaintenanceFlagsPosition, 0x2, "テスト印字モード", "テスト印字と紙送りの間は自動でオンになります。"},
    {kMaintenanceFlagsPosition, 0x4, "センサー チャンネルAを使う"},
    {kMaintenanceFlagsPosition, 0x8, "センサー チャンネルBを使う"},
    {kMaintenanceFlagsPosition, 0x10, "カット排出後に必ず1枚送る", "カードのプリンタで、毎ラベルカットと先頭で排出の印字の後にラベルを1枚送ります。"},
    {kMaintenanceFlagsPosition, 0x20, "プリンタ設定値 58 を拡張値にする", "RZ53R では濃度の上限も 5 上がります。"},
    {23, 0, "駆動値 1", "プリンタ設定値 151 として、速度・幅・温度で補正して送ります。"},
    {24, 0, "駆動値 2"}, {25, 0, "駆動値 3"}, {26, 0, "駆動値 4"}, {27, 0, "駆動値 5"},
    {28, 0, "駆動値 6"}, {29, 0, "駆動値 7"}, {30, 0, "駆動値 8"}, {31, 0, "駆動値 9"},
    {32, 0, "駆動値 10", "プリンタ設定値 160 として、速度・幅・温度で補正して送ります。"},
    {33, 0, "プリンタ設定値 161", kByTemperature}, {34, 0, "プリンタ設定値 162", kByTemperature},
    {35, 0, "プリンタ設定値 163", kByTemperature}, {36, 0, "プリンタ設定値 164", kByTemperature},
    {37, 0, "プリンタ設定値 165", kByTemperature}, {38, 0, "プリンタ設定値 166", kByTemperature},
    {39, 0, "プリンタ設定値 167", kByTemperature}, {40, 0, "プリンタ設定値 168", kByTemperature},
    {41, 0, "プリンタ設定値 169", kByTemperature}, {42, 0, "プリンタ設定値 170", kByTemperature},
    {43, 0, "プリンタ設定値 200 (%)"}, {44, 0, "プリンタ設定値 201 (%)"},
    {45, 0, "プリンタ設定値 202 (%)"}, {46, 0, "プリンタ設定値 203 (%)"},
    {47, 0, "プリンタ設定値 204 (%)"}, {48, 0, "プリンタ設定値 205 (%)"},
    {49, 0, "プリンタ設定値 206 (%)"}, {50, 0, "プリンタ設定値 207 (%)"},
    {51, 0, "プリンタ設定値 33 (%)"},
    {52, 0, "プリンタ設定値 34", "RZ53R ではラベル幅 60 mm 以上のときの値です。"},
    {53, 0, "プリンタ設定値 35"},
    {54, 0, "プリンタ設定値 36"},
    {55, 0, "プリンタ設定値 41"},
    {56, 0, "プリンタ設定値 40"},
    {57, 0, "プリンタ設定値 42"},
    {58, 0, "プリンタ設定値 48 (ラベル長の%)"},
    {59, 0, "プリンタ設定値 49 (ラベル長の%)"},
    {60, 0, "プリンタ設定値 37"},
    {61, 0, "プリンタ設定値 100"},
    {62, 0, "プリンタ設定値 43"},
    {63, 0, "プリンタ設定値 44"},
    {64, 0, "プリンタ設定値 101"},
    {65, 0, "プリンタ設定値 102 (最初の組)", "2 組目からは 1 を送ります。"},
    {66, 0, "プリンタ設定値 105"},
    {67, 0, "プリンタ設定値 104"},
    {68, 0, "プリンタ設定値 103"},
    {69, 0, "駆動値 1 (速度70)", "速度 150 の値は駆動値 1 です。"},
    {70, 0, "駆動値 1 (幅40mm)", "幅 128 mm の値は駆動値 1 です。"},
    {71, 0, "プリンタ設定値 39"},
    {72, 0, "プリンタ設定値 107"},
    {73, 0, "プリンタ設定値 161-170 の温度係数"},
    {74, 0, "駆動値の温度係数 (%/10℃)"},
    {75, 0, "紙送り時の駆動値の減少量"},
    {76, 0, "プリンタ設定値 46"},
    {77, 0, "プリンタ設定値 47"},
    {78, 0, "プリンタ設定値 108"},
    {79, 0, "プリンタ設定値 116"},
    {80, 0, "プリンタ設定値 115"},
    {81, 0, "プリンタ設定値 124"},
    {82, 0, "プリンタ設定値 128"},
    {83, 0, "長いラベルとする長さ (mm)", "この長さ以上のラベルは、カードのプリンタで毎ラベルカットと先頭で排出の印字の後に1枚送ります。"},
    {84, 0, "プリンタ設定値 127"},
    {86, 0, "プリンタ設定値 135"},
    {87, 0, "プリンタ設定値 36 (RZ8)"},
    {88, 0x1, "長いラベルをプリンタに知らせる", "プリンタ設定値 133 で、ラベルが No.83 の長さ以上かを送ります。"},
    {89, 0, "プリンタ設定値 139"},
    {90, 0, "駆動値の速度係数 (RZ8)"},
    {91, 0, "駆動値の基準 (RZ8)"},
    {92, 0, "プリンタ設定値 101 (リボンセーブ)"},
    {94, 0, "プリンタ設定値 23 (幅40mm)", kByWidth},
    {96, 0, "プリンタ設定値 36 (幅40mm)", kByWidth},
    {97, 0, "プリンタ設定値 36 (幅80mm)", kByWidth},
    {98, 0, "剥離時の位置補正 幅40mm (ドット)", kPeelShift},
    {99, 0, "剥離時の位置補正 幅80mm (ドット)", kPeelShift},
    {100, 0, "プリンタ設定値 88 (幅60mm以上)"},
    {101, 0, "プリンタ設定値 88 (幅60mm未満)"},
    {102, 0, "プリンタ設定値 34 (幅60mm未満)"},
    {103, 0, "プリンタ設定値 62"},
    {104, 0, "プリンタ設定値 63"},
    {105, 0, "濃度の温度係数 (1/1000)", "負の値のとき、25 ℃ 未満で濃度を補正します。"},
    {106, 0, "プリンタ設定値 24 (内部カッター 幅128mm)", kByWidth},
    {107, 0, "プリンタ設定値 24 (内部カッター 幅40mm)", kByWidth},
    {109, 0, "プリンタ設定値 24 (幅40mm)", kByWidth},
};
// clang-format on

const Caption* captionOf(const ParamRow& row)
{
    // Flags at one position differ only in their bit, so both must agree: the row of 20424 finds
    // the caption with 0x4 and not its neighbour with 0x2. Other rows search with 0, the bit their
    // captions carry.
    const std::uint32_t bit = row.field == F::Flag ? row.bit : 0;
    const auto it = std::find_if(std::begin(kCaptions), std::end(kCaptions),
                                 [&](const Caption& c) { return c.position == row.position && c.bit == bit; });
    // The pointer leads into a static table and stays valid; null means that the row has no
    // caption.
    return it == std::end(kCaptions) ? nullptr : it;
}

// A whole number of the row's kind, nothing else around it.
std::optional<std::uint32_t> numberOf(const ParamRow& row, const std::string& text)
{
    // Needs its own test: for an empty text the conversions below give 0 and leave *end at the
    // terminator, which would pass as a valid number.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The conversions set errno on overflow but never clear it, so an older error would otherwise
    // refuse a good number.
    errno = 0;
    if (row.field == F::Signed) {
        const long long v = std::strtoll(text.c_str(), &end, 10);
        // *end catches text behind the number, as in "12a", and text without digits, where end
        // stays at the start. The limits are needed because long long is wider than the stored 32
        // bits.
        if (errno || *end || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        // Kept as the same 32 bits without a sign: -5 becomes 4294967291, and the cast in
        // shownParams and maintenanceText turns it back.
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    }
    // strtoull accepts a minus sign and wraps the value round instead of failing, so a leading
    // sign is refused before the conversion.
    if (text.front() == '-' || text.front() == '+') return std::nullopt;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno || *end || v > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// Gives an empty key for a type outside 3 to 15, one the engine doesn't know or one without a
// maintenance key; SaveMaintenanceParamFnV then writes nothing.
std::string maintenanceKey(int printerType, int printerNumber)
{
    // The engine's table of printer types names the key it reads them by.
    if (printerType < 3 || printerType > 15) return {};
    const printengine::PrinterType* row = printengine::findPrinterType(static_cast<std::uint16_t>(printerType));
    if (!row || !row->maintenanceKey) return {};
    char key[32];
    // The table's key serves as the format itself, with the printer number as its only argument.
    // It may therefore hold at most one conversion, for an int, and the finished key must stay
    // within 31 characters or it is cut.
    std::snprintf(key, sizeof key, row->maintenanceKey, printerNumber);
    return key;
}

// Writes the values in list order with one blank between them, so 7, 0 and 12 give "7 0 12". A
// value's place in the text is its only label, so none may be skipped, not even a 0.
std::string maintenanceText(const MaintenanceParams& p)
{
    std::string text;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t position = i + 1;
        const bool isSigned = std::find(std::begin(kSignedPositions), std::end(kSignedPositions), position) !=
                              std::end(kSignedPositions);
        if (i) text += ' ';
        text += isSigned ? std::to_string(static_cast<std::int32_t>(p[i])) : std::to_string(p[i]);
    }
    return text;
}

// This view and the three that follow refer to constant tables, so they stay valid for the whole
// run.
std::span<const ParamRow> maintenanceRows()
{
    return kMaintenanceRows;
}

std::span<const ParamRow> rz53RsRows()
{
    return kRz53RsRows;
}

std::span<const ParamRow> highLevelRows()
{
    return kHighLevelRows;
}

std::span<const ParamRow> torqueRows()
{
    return kTorqueRows;
}

std::string paramPlace(const ParamRow& row)
{
    std::string place = "No." + std::to_string(row.position);
    // Only the shared flags position needs the bit to tell its rows apart; the flag at position 88
    // shows just "No.88".
    if (row.field == F::Flag && row.position == kMaintenanceFlagsPosition) {
        int n = 0;
        // Counts the shifts that bring the mask down to 1: 0x10 passes 8, 4 and 2 and gives bit 4,
        // while 0x1 gives bit 0.
        for (std::uint32_t bit = row.bit; bit > 1; bit >>= 1) ++n;
        place += " bit " + std::to_string(n);
    }
    return place;
}

// A row without a caption shows its place, so that the field still has a name.
std::string paramCaption(const ParamRow& row)
{
    const Caption* c = captionOf(row);
    return c ? c->text : paramPlace(row);
}

// The place always comes first, since the caption alone doesn't show the position; the note
// follows where there is one.
std::string paramTip(const ParamRow& row)
{
    const Caption* c = captionOf(row);
    return c && c->note ? paramPlace(row) + ": " + c->note : paramPlace(row);
}

ParamTexts shownParams(std::span<const ParamRow> rows, const MaintenanceParams& p)
{
    ParamTexts shown;
    for (const ParamRow& row : rows) {
        // at() checks the index, so a row whose position lies outside the list fails loudly
        // instead of reading a foreign value.
        const std::uint32_t v = p.at(row.position - 1);
        switch (row.field) {
            case F::Number:
                shown[row.id] = std::to_string(v);
                break;
            case F::Signed:
                shown[row.id] = std::to_string(static_cast<std::int32_t>(v));
                break;
            case F::Flag:
                // The same "1" that storeParams looks for when it sets the bit.
                shown[row.id] = v & row.bit ? "1" : "0";
                break;
        }
    }
    return shown;
}

// Returns 0 when everything was taken, or else the id of the first row in table order whose text
// is no valid number. Fields without a typed text keep their values.
int storeParams(std::span<const ParamRow> rows, const ParamTexts& typed, MaintenanceParams& p)
{
    // All changes go into a copy, so after a bad text p is exactly as it was, including the rows
    // that had already passed.
    MaintenanceParams next = p;
    for (const ParamRow& row : rows) {
        const auto it = typed.find(row.id);
        if (it == typed.end()) continue;
        std::uint32_t& v = next.at(row.position - 1);
        if (row.field == F::Flag) {
            // Changes only the row's own bit, so flags at the same position add up: with 0x1
            // stored, "1" for bit 0x4 gives 0x5, and "0" for bit 0x10 leaves it at 0x5. Any text
            // other than "1" clears the bit.
            v = it->second == "1" ? v | row.bit : v & ~row.bit;
            continue;
        }
        const std::optional<std::uint32_t> n = numberOf(row, it->second);
        if (!n) return row.id;
        v = *n;
    }
    p = next;
    return 0;
}

// Writes two entries: the head resistance as the first number of the type's ParaEx entry, then the
// full list under the maintenance key. True only when both writes succeed; as ParaEx goes first,
// false can also mean that it alone was written.
bool SaveMaintenanceParamFnV(const MaintenanceParams& p, int printerType, int printerNumber, const std::string& ini)
{
    const std::string key = maintenanceKey(printerType, printerNumber);
    if (key.empty()) return false;
    const std::string paraEx = "ParaEx" + std::to_string(printerType);
    char old[256] = {};
    GetPrivateProfileString("Printer Data", paraEx.c_str(), "", old, sizeof old, iniOf(ini));
    // The number goes; what stands behind its blank stays.
    const std::string before(old);
    // With "120 3 4" stored and 130 as the new number, rest is "3 4" and the entry becomes "130 3
    // 4". An entry without a blank has no rest and is replaced whole.
    const std::size_t blank = before.find(' ');
    const std::string rest = blank == std::string::npos ? std::string() : before.substr(blank + 1);
    const std::string value =
        std::to_string(static_cast<std::int32_t>(p[kHeadResistancePosition - 1])) + ' ' + rest;
    if (WritePrivateProfileString("Printer Data", paraEx.c_str(), value.c_str(), iniOf(ini)) == 0) return false;
    return WritePrivateProfileString("Maintenance", key.c_str(), maintenanceText(p).c_str(), iniOf(ini)) != 0;
}

}  // namespace designer
