/*
 * Holds the fixed data of two print heads, with 12 and 24 dots per millimetre, and the lookups
 * over it. A head's numbered parameters lie side by side in one text block, and a parameter's
 * place is worked out as the sum of the widths before it. The 24-dot list is made from the 12-dot
 * one, and head12 and head24 each hand out one shared constant object. JobRule turns a print job's
 * value into the one sent, and RzScale turns lengths into dots.
 */
#include "printengine/protocols/rz74/model.h"

#include <vector>

namespace printengine::protocols::rz74 {
namespace {

constexpr int kNone = 1, kNot = 0;  // low > high: a value no dialog edits

// The 12 dot/mm printer parameters, in block order.
constexpr ParamRow kParams12[] = {
    {0, 1, "1", "23)ｵｰﾄｶｯﾄ・ﾗﾍﾞﾙ長50mm以上時のﾊﾞｯｸﾌｨｰﾄﾞ", 0, 1},
    {1, 2, "07", "24)濃度温度変化率：", 0, 40},
    {2, 3, "000", "25)自動剥離時事前ﾌｨｰﾄﾞ量：", 0, 500},
    {3, 1, "1", "26)履歴制御", 0, 1},
    {4, 2, "13", "27)T1：", 0, 99},
    {5, 2, "03", "28)T2：", 0, 99},
    {6, 2, "07", "29)T3：", 0, 99},
    {7, 2, "40", "30)T0：", 0, 99},
    {8, 4, "1010", "", kNone, kNot},
    {9, 4, "1010", "", kNone, kNot},
    {10, 3, "135", "33)台座先端から：", 0, 320},
    {11, 3, "220", "", 0, 320},
    {12, 4, "0463", "", kNone, kNot},
    {13, 2, "80", "36)紙なし検出：", 0, 99},
    {14, 2, "75", "37)剥離：", 0, 99},
    {15, 2, "60", "38)ﾘﾎﾞﾝ：", 0, 99},
    {16, 1, "1", "39)ﾁｪｯｸ方式", 0, 2},
    {17, 1, "0", "40)ﾁｪｯｸﾀｲﾐﾝｸﾞ", 0, 1},
    {18, 4, "0001", "41)ﾁｪｯｸ枚数：", 0, 9999},
    {19, 3, "025", "42)印字開始時の濃度係数：", 1, 200},
    {20, 3, "070", "43)ｷﾞｬｯﾌﾟ自動検出の基準値：", 0, 255},
    {21, 3, "010", "44)ｷﾞｬｯﾌﾟの+誤差調整：", 0, 300},
    {22, 3, "010", "45)ｷﾞｬｯﾌﾟの-誤差調整：", 0, 300},
    {23, 3, "060", "46)ｷﾞｬｯﾌﾟ測定の最小幅：", 0, 255},
    {24, 3, "035", "47)ﾏｰｸ自動検出の基準値：", 0, 255},
    {25, 3, "016", "48)ﾌﾟﾗﾃﾝ用事前ﾌｨｰﾄﾞ量：", 1, 300},
    {26, 4, "0200", "49)ﾗﾍﾞﾙ長ｴﾗｰの余裕値：", 0, 9999},
    {27, 3, "050", "50)剥離時の停止時間：", 1, 300},
    {28, 3, "200", "51)ｽﾛｰｱｯﾌﾟのｽﾃｯﾌﾟ数：", 1, 300},
    {29, 3, "090", "52)ｽﾛｰｱｯﾌﾟのｽﾀｰﾄ速度：", 1, 255},
    {30, 3, "010", "53)ﾘﾎﾞﾝｴﾗｰの検出回数：", 2, 200},
    {31, 3, "026", "54)速度率：", 1, 100},
    {32, 3, "005", "55)位置調整1：", 0, 100},
    {33, 3, "075", "56)位置調整2：", 0, 100},
    {34, 3, "030", "57)位置調整3：", 0, 100},
    {35, 3, "002", "58)剥離時のﾊﾞｯｸﾌｨｰﾄﾞ補正量：", 0, 100},
    {36, 2, "00", "59)ｵｰﾄｶｯﾄ時のﾊﾞｯｸﾌｨｰﾄﾞ補正量：", 0, 99},
    {37, 2, "50", "60)ｵｰﾄｶｯﾄ時のﾊﾞｯｸﾌｨｰﾄﾞ可能ﾗﾍﾞﾙ長：", 43, 99},
    {38, 3, "000", "61)ﾘﾎﾞﾝｾｰﾌﾞ・剥離時のﾊﾞｯｸﾌｨｰﾄﾞ補正量：", 0, 100},
    {39, 3, "080", "62)128mm幅前置き：", 0, 99},
    {40, 3, "060", "63)40mm幅前置き：", 0, 99},
    {41, 3, "019", "64)128mm幅下置き：", 0, 99},
    {42, 3, "017", "65)40mm幅下置き：", 0, 99},
    {43, 3, "010", "66)ﾓｰﾀｰﾄﾙｸ調節範囲：", 0, 99},
    {44, 3, "026", "67)128mm幅：", 1, 99},
    {45, 3, "019", "68)40mm幅：", 1, 99},
    {46, 3, "000", "69)逆転ﾄﾙｸ調整：", -30, 30, true},
    {47, 2, "20", "70)連続発行時の逆転ﾄﾙｸ：", 1, 99},
    {48, 2, "60", "71)逆転ｽﾋﾟｰﾄﾞ：", 1, 99},
    {49, 2, "10", "72)正転：", 1, 99},
    {50, 2, "01", "73)連続発行時の正転：", 1, 99},
    {51, 2, "01", "74)逆転：", 1, 99},
    {52, 2, "16", "75)前軸ﾄﾙｸの最小値：", 1, 99},
    {53, 2, "58", "76前軸ﾄﾙｸの最大値：", 1, 99},
    {54, 3, "+00", "77)前軸ﾄﾙｸの調整値：", -20, 20, true},
    {55, 2, "50", "78)ｽﾛｰｱｯﾌﾟﾄﾙｸの分割率：", 1, 99},
    {56, 2, "90", "79)ﾌｨｰﾄﾞ時のｽﾛｰｱｯﾌﾟﾄﾙｸ分割率：", 1, 99},
    {57, 2, "20", "80)ﾌｨｰﾄﾞﾄﾙｸ低下量①：", 0, 30},
    {58, 2, "00", "81)ﾌｨｰﾄﾞﾄﾙｸ低下量②：", 0, 30},
    {59, 2, "20", "82)ﾌｨｰﾄﾞﾄﾙｸ低下量③：", 0, 30},
    {60, 2, "01", "83)起動時のﾘﾎﾞﾝ正転ﾓｰﾀｰ増加量：", 1, 99},
    {61, 2, "17", "84)径80mmの前軸：", 1, 99},
    {62, 2, "05", "85)径35mmの前軸：", 1, 99},
    {63, 2, "60", "86)径80mmの後軸：", 1, 99},
    {64, 2, "45", "87)径35mmの後軸：", 1, 99},
    {65, 2, "85", "88)径80mmの後軸：", 1, 99},
    {66, 2, "67", "89)径35mmの後軸：", 1, 99},
    {67, 2, "45", "90)ﾊﾞｯｸﾌｨｰﾄﾞ時の後軸：", 1, 99},
    {68, 2, "05", "91)温度-ﾄﾙｸ変化量：", 1, 99},
    {69, 2, "45", "92)停止時の後軸：", 1, 99},
    {70, 2, "35", "93)逆転：", 1, 99},
    {71, 2, "30", "94)128mm幅ﾌｨｰﾄﾞ時：", 1, 99},
    {72, 2, "20", "95)40mm幅ﾌｨｰﾄﾞ時：", 1, 99},
    {73, 2, "35", "96)128mm幅事前ﾌｨｰﾄﾞ時：", 1, 99},
    {74, 2, "10", "97)40mm幅事前ﾌｨｰﾄﾞ時：", 1, 99},
    {75, 1, "0", "", kNone, kNot},
    {76, 1, "0", "99)外部巻取りの強制発行", 0, 1},
    {77, 3, "000", "100)ﾘﾎﾞﾝｾｰﾌﾞ・垂流し時のﾊﾞｯｸﾌｨｰﾄﾞ補正量：", 0, 100},
    {78, 3, "010", "101)連続発行時", 0, 999},
    {79, 3, "080", "102)発行終了時", 0, 999},
    {80, 1, "0", "", kNone, kNot},
    {81, 4, "1536", "", kNone, kNot},
};
// The widths add up to 201 bytes, and row order is byte order. This check catches a lost row, but
// not a changed width, which would shift each later parameter.
static_assert(std::size(kParams12) == 82);

// The 24 dot/mm list: the 12 dot/mm list with its own defaults, a
// three-digit parameter 36, without 75 and 80, and the wider head.
std::vector<ParamRow> params24()
{
    std::vector<ParamRow> out;
    // r is a copy, so the changes below stay out of the table that head12 uses.
    for (ParamRow r : kParams12) {
        switch (r.number) {
            case 75:
            case 80:
                // With the row gone, param gives null, paramOffset gives -1 and setParam does
                // nothing for this number; the rows after it start one byte earlier.
                continue;
            case 9:
                r.fallback = "2020";
                break;
            case 10:
                r.fallback = "270";
                r.high = 640;
                break;
            case 11:
                r.fallback = "440";
                r.high = 640;
                break;
            case 12:
                r.fallback = "0926";
                break;
            case 25:
                r.fallback = "032";
                break;
            case 28:
                r.fallback = "400";  // twice the dots for the same slow-up distance
                r.high = 600;
                break;
            case 35:
                r.fallback = "004";
                break;
            case 36:
                // Each later parameter starts one byte further on. The default has to grow too:
                // two digits written in place of three bytes would shorten the block.
                r.width = 3;
                r.fallback = "000";
                break;
            case 77:
                r.fallback = "020";
                break;
            case 78:
                r.fallback = "160";
                break;
            case 81:
                r.fallback = "2688";
                break;
            default:
                break;
        }
        out.push_back(r);
    }
    return out;
}

// Adds up widths until the number turns up: parameter 2 follows rows of 1 and 2 bytes and so lies
// 3 bytes after at(47). Walking this head's own rows keeps offsets right where the two lists
// differ. An unknown number gives -1, which must not be used as an index.
int paramOffsetIn(const HeadModel& m, int number)
{
    int offset = m.at(47);
    for (const ParamRow& r : m.params) {
        if (r.number == number) return offset;
        offset += r.width;
    }
    return -1;
}

}  // namespace

// A job value is one more than the value it asks for, which leaves 0 free to mean the head's
// default. With the 12-dot condValue, 0 gives 1010, 900 gives 899, 300 gives the lowest value 400,
// and 1601 or more gives 1600.
int JobRule::apply(int value) const
{
    if (value == 0) return zero;
    if (value > top) return top - 1;
    if (value > low) return value - 1;
    return low;
}

int HeadModel::paramOffset(int number) const
{
    return paramOffsetIn(*this, number);
}

// Null is a normal answer, since 75 and 80 exist on one head only; callers test for it.
const ParamRow* HeadModel::param(int number) const
{
    for (const ParamRow& r : params)
        if (r.number == number) return &r;
    return nullptr;
}

// Some numbers here also stand in the parameter defaults and need changing together:
// cutPosition.zero 463 in parameter 12, condValue.zero 1010 in 8 and 9, headWidth 1536 in 81,
// ownCutterDefault 220 in 11.
const HeadModel& head12()
{
    static const HeadModel m{
        .header = "74200",
        .modelChar = '4',
        .scale = 120,
        .headWidth = 1536,
        .rowsPerBlock = 5,
        .lengthDigits = 4,
        .plus84Digits = 3,
        .blockSize = 252,
        .cutPosition = {.zero = 463, .low = 0, .top = 1201},
        .condValue = {.zero = 1010, .low = 400, .top = 1601},
        .params = kParams12,
        .ownCutterDefault = 220,
        .externalCutterDefault = 415,
        .ownCutterMax = 320,
        .externalCutterMax = 480,
        .positionLimit = 24,
        .warningReset = 60,
        .otherModelName = "RZ74S(24dot)",
        .otherModelChar = 'F',
    };
    return m;
}

const HeadModel& head24()
{
    // rows is static as well, because m.params refers to this list for as long as m is used.
    static const std::vector<ParamRow> rows = params24();
    static const HeadModel m{
        .header = "7F200",
        .modelChar = 'F',
        .scale = 240,
        .headWidth = 2688,
        .rowsPerBlock = 2,
        .lengthDigits = 5,
        .plus84Digits = 4,
        .blockSize = 254,
        .cutPosition = {.zero = 926, .low = 0, .top = 2401},
        .condValue = {.zero = 2020, .low = 800, .top = 3201},
        .params = rows,
        .ownCutterDefault = 440,
        .externalCutterDefault = 830,
        .ownCutterMax = 640,
        .externalCutterMax = 960,
        .positionLimit = 48,
        .warningReset = 20,
        .otherModelName = "RZ74S(12dot)",
        .otherModelChar = '4',
    };
    return m;
}

// Adding 50 before dividing by 100 rounds to the nearest dot for lengths from zero up. 3 tenths of
// a millimetre at scale 120 give 360 + 50 = 410, so 4 dots, where plain division would give 3.
int RzScale(int tenthsMm, int scale)
{
    return (tenthsMm * scale + 50) / 100;
}

}  // namespace printengine::protocols::rz74
