// Every reply record's layout, field by field: offsets are data offsets
// (0 = frame byte 12). The static_asserts hold each table to its fixed size,
// so a misplaced field does not build.
#pragma once

#include "terminalserver/fields.h"
#include "terminalserver/reply_frame.h"

#include <array>

namespace terminalserver::layout {

using enum ReplyFieldEncoding;

inline constexpr std::string_view kLf = "\n";

// The short replies (L "0030"): 26 data bytes, ETX at offset 26.
inline constexpr std::size_t kShortBytes = 26;
inline constexpr ReplyField kTerminal{0, 2, A};

namespace plain {  // 1047, 1048, 1049, 1056, 1071
inline constexpr std::array fields{kTerminal, ReplyField{2, 24, S}};
static_assert(tiles(fields, kShortBytes));
}  // namespace plain

namespace result {  // 1051, 1053, 1055
inline constexpr ReplyField code{2, 3, N};
inline constexpr ReplyField count{5, 2, N};
inline constexpr std::array fields{kTerminal, code, count, ReplyField{7, 19, S}};
static_assert(tiles(fields, kShortBytes));
}  // namespace result

namespace nodata {  // 1069
inline constexpr ReplyField reason{2, 3, N};
inline constexpr std::array fields{kTerminal, reason, ReplyField{5, 21, S}};
static_assert(tiles(fields, kShortBytes));
}  // namespace nodata

namespace progress {  // 1074
inline constexpr ReplyField first{2, 6, N};
inline constexpr ReplyField second{8, 6, N};
inline constexpr std::array fields{kTerminal, first, second, ReplyField{14, 12, S}};
static_assert(tiles(fields, kShortBytes));
}  // namespace progress

namespace time {  // 1096
inline constexpr ReplyField year{2, 4, N};
inline constexpr ReplyField month{6, 2, N};
inline constexpr ReplyField day{8, 2, N};
inline constexpr ReplyField hour{10, 2, N};
inline constexpr ReplyField minute{12, 2, N};
inline constexpr std::array fields{kTerminal, year, month, day, hour, minute, ReplyField{14, 12, S}};
static_assert(tiles(fields, kShortBytes));
}  // namespace time

namespace error {  // 1099, and the negative reply to a malformed frame
inline constexpr ReplyField number{2, 5, N};
inline constexpr ReplyField subCode{7, 3, N};
inline constexpr std::array fields{kTerminal, number, subCode, ReplyField{10, 16, S}};
static_assert(tiles(fields, kShortBytes));
}  // namespace error

namespace product {  // 1031, L "0178"
inline constexpr std::size_t kBytes = 174;
inline constexpr ReplyField code{0, 16, A};
inline constexpr ReplyField symbol{16, 32, A};
inline constexpr ReplyField name{48, 50, A};
inline constexpr ReplyField classCode{98, 4, A};
inline constexpr ReplyField className{102, 40, A};
inline constexpr ReplyField memo1{142, 32, A};
inline constexpr std::array fields{code, symbol, name, classCode, className, memo1};
static_assert(tiles(fields, kBytes));
}  // namespace product

namespace orders {  // 1032: terminal, count, entries of 16, LF
inline constexpr ReplyField count{2, 2, A};
inline constexpr std::size_t kFirst = 4;
inline constexpr ReplyField entry{0, 16, A};
}  // namespace orders

// 0020, the item search: terminal, count ("-1" for too many, "00" for
// none), codes of 16, LF; L is 9 + 16 per code.
namespace search {
inline constexpr ReplyField count{2, 2, A};
inline constexpr std::array head{kTerminal, count};
inline constexpr std::size_t kFirst = 4;
inline constexpr ReplyField entry{0, 16, A};
inline constexpr std::size_t kMostCodes = 59;
static_assert(tiles(head, kFirst));
}  // namespace search

// 1041 and 1042 (the fixed part; 223, 252, 268 and the field part come with
// the send lists), 278 bytes.
namespace line {
inline constexpr std::size_t kBytes = 278;
inline constexpr ReplyField stockNo{0, 2, A};
inline constexpr ReplyField cell{2, 10, A};
inline constexpr ReplyField itemCode{12, 16, A};
inline constexpr ReplyField itemType{28, 32, A};
inline constexpr ReplyField itemName{61, 56, A};
inline constexpr ReplyField reason{117, 4, A};
inline constexpr ReplyField destCode{121, 8, A};  // goods-out; blanks for goods-in
inline constexpr ReplyField realnum{129, 8, Q};   // goods-out; blanks for goods-in
inline constexpr ReplyField caseUnit{141, 4, A};
inline constexpr ReplyField unit{145, 4, A};
inline constexpr ReplyField weight{149, 8, D};
inline constexpr ReplyField denotenum{157, 6, Q};
inline constexpr ReplyField totalStock{165, 8, Q};
inline constexpr ReplyField content{173, 8, Q};
inline constexpr ReplyField indexno{183, 8, N};
inline constexpr ReplyField orderno{191, 16, A};
inline constexpr ReplyField expiry{223, 16, A};
inline constexpr ReplyField firstCount{239, 6, N};
inline constexpr ReplyField secondCount{245, 6, N};
inline constexpr ReplyField lotNo{252, 16, A};
inline constexpr ReplyField lotQuantity{268, 8, Q};
inline constexpr ReplyField one{251, 1, A, "1"};
inline constexpr ReplyField lf{277, 1, A, kLf};
inline constexpr std::array fields{stockNo,
                                   cell,
                                   itemCode,
                                   itemType,
                                   ReplyField{60, 1, A, "0"},
                                   itemName,
                                   reason,
                                   destCode,
                                   realnum,
                                   ReplyField{137, 4, S},
                                   caseUnit,
                                   unit,
                                   weight,
                                   denotenum,
                                   ReplyField{163, 2, A, "00"},
                                   totalStock,
                                   content,
                                   ReplyField{181, 2, A, "00"},
                                   indexno,
                                   orderno,
                                   ReplyField{207, 16, S},
                                   expiry,
                                   firstCount,
                                   secondCount,
                                   one,
                                   lotNo,
                                   lotQuantity,
                                   ReplyField{276, 1, A, " "},
                                   lf};
static_assert(tiles(fields, kBytes));
}  // namespace line

namespace check {  // 1045, 278 bytes
inline constexpr std::size_t kBytes = 278;
inline constexpr ReplyField stockQuantity{157, 6, Q};
inline constexpr std::array fields{line::stockNo,
                                   line::cell,
                                   line::itemCode,
                                   line::itemType,
                                   ReplyField{60, 1, A, "0"},
                                   line::itemName,
                                   line::reason,
                                   ReplyField{121, 28, S},
                                   line::weight,
                                   stockQuantity,
                                   ReplyField{163, 2, A, "00"},
                                   line::totalStock,
                                   line::content,
                                   ReplyField{181, 2, A, "00"},
                                   line::indexno,
                                   line::orderno,
                                   ReplyField{207, 16, S},
                                   line::expiry,
                                   line::firstCount,
                                   line::secondCount,
                                   line::one,
                                   line::lotNo,
                                   line::lotQuantity,
                                   ReplyField{276, 1, A, " "},
                                   line::lf};
static_assert(tiles(fields, kBytes));
}  // namespace check

namespace mix {  // 1058, L "0110"
inline constexpr std::size_t kBytes = 106;
inline constexpr ReplyField designation{0, 16, A};
inline constexpr ReplyField productCode{16, 16, A};
inline constexpr ReplyField productName{32, 48, A};
inline constexpr ReplyField rows{80, 6, N};
inline constexpr ReplyField charged{86, 6, N};
inline constexpr ReplyField firstBatch{92, 6, N};
inline constexpr std::array fields{designation, productCode, productName,         rows,
                                   charged,     firstBatch,  ReplyField{98, 8, S}};
static_assert(tiles(fields, kBytes));
}  // namespace mix

namespace charge {  // 1059, L "0014"
inline constexpr std::size_t kBytes = 10;
inline constexpr ReplyField result{0, 2, N};
inline constexpr std::array fields{result, ReplyField{2, 8, S}};
static_assert(tiles(fields, kBytes));
}  // namespace charge

namespace urgent {  // 1061, fixed part 260 bytes
inline constexpr std::size_t kBytes = 260;
inline constexpr ReplyField itemCode{0, 16, A};
inline constexpr ReplyField itemType{16, 32, A};
inline constexpr ReplyField itemName{49, 56, A};
inline constexpr ReplyField weight{105, 8, D};
inline constexpr ReplyField stockNo{113, 2, A};
inline constexpr ReplyField cell{115, 10, A};
inline constexpr ReplyField totalStock{126, 8, Q};
inline constexpr ReplyField supplyCode{154, 8, A};
inline constexpr ReplyField tare{162, 4, D};
inline constexpr ReplyField caseUnit{166, 4, A};
inline constexpr ReplyField unit{170, 4, A};
inline constexpr ReplyField content{174, 8, Q};
inline constexpr ReplyField scaleNo{182, 1, A};
inline constexpr ReplyField price{185, 9, D};
inline constexpr ReplyField orderno{195, 16, A};
inline constexpr ReplyField nextIndex{211, 8, N};
inline constexpr ReplyField expiry{219, 16, A};
inline constexpr ReplyField lotNo{235, 16, A};
inline constexpr ReplyField lotQuantity{251, 8, Q};
inline constexpr std::array fields{itemCode,
                                   itemType,
                                   ReplyField{48, 1, A, "0"},
                                   itemName,
                                   weight,
                                   stockNo,
                                   cell,
                                   ReplyField{125, 1, A, "1"},
                                   totalStock,
                                   ReplyField{134, 8, A, "00000000"},
                                   ReplyField{142, 8, A, "00000000"},
                                   ReplyField{150, 4, A, "0000"},
                                   supplyCode,
                                   tare,
                                   caseUnit,
                                   unit,
                                   content,
                                   scaleNo,
                                   ReplyField{183, 2, A, "00"},
                                   price,
                                   ReplyField{194, 1, A, "0"},
                                   orderno,
                                   nextIndex,
                                   expiry,
                                   lotNo,
                                   lotQuantity,
                                   ReplyField{259, 1, A, kLf}};
static_assert(tiles(fields, kBytes));
}  // namespace urgent

// The lists 1062-1067: count (N, 2), then entries each ended by LF.
namespace list {
inline constexpr ReplyField count{0, 2, N};
inline constexpr std::size_t kFirst = 2;
}  // namespace list

namespace reason_entry {  // 1062
inline constexpr ReplyField code{0, 4, A};
inline constexpr ReplyField name{4, 20, A};
inline constexpr std::array fields{code, name, ReplyField{24, 1, A, kLf}};
inline constexpr std::size_t kBytes = 25;
static_assert(tiles(fields, kBytes));
}  // namespace reason_entry

namespace party_entry {  // 1063, 1064
inline constexpr ReplyField code{0, 8, A};
inline constexpr ReplyField name{8, 40, A};
inline constexpr std::array fields{code, name, ReplyField{48, 1, A, kLf}};
inline constexpr std::size_t kBytes = 49;
static_assert(tiles(fields, kBytes));
}  // namespace party_entry

namespace unit_entry {  // 1065
inline constexpr ReplyField code{0, 4, A};
inline constexpr ReplyField name{4, 10, A};
inline constexpr std::array fields{code, name, ReplyField{14, 1, A, kLf}};
inline constexpr std::size_t kBytes = 15;
static_assert(tiles(fields, kBytes));
}  // namespace unit_entry

namespace warehouse_entry {                   // 1066
inline constexpr ReplyField number{0, 4, A};  // two digits and two blanks
inline constexpr ReplyField name{4, 20, A};
inline constexpr ReplyField callout{24, 2, A};
inline constexpr ReplyField inmode{26, 1, A};
inline constexpr ReplyField outmode{27, 1, A};
inline constexpr ReplyField cellflag{28, 1, A};
inline constexpr ReplyField fifoflag{29, 1, A};
inline constexpr ReplyField mixflag{30, 1, A};
inline constexpr std::array fields{
    number, name, callout, inmode, outmode, cellflag, fifoflag, mixflag, ReplyField{31, 1, A, kLf}};
inline constexpr std::size_t kBytes = 32;
static_assert(tiles(fields, kBytes));
}  // namespace warehouse_entry

namespace user_entry {  // 1067
inline constexpr ReplyField id{0, 16, A};
inline constexpr ReplyField name{16, 12, A};
inline constexpr ReplyField password{28, 10, A};
inline constexpr ReplyField level{38, 1, A};
inline constexpr std::array fields{id, name, password, level, ReplyField{39, 1, A, kLf}};
inline constexpr std::size_t kBytes = 40;
static_assert(tiles(fields, kBytes));
}  // namespace user_entry

namespace settings {  // 1070, fixed part 20 bytes
inline constexpr std::size_t kBytes = 20;
inline constexpr ReplyField track{2, 1, N};
inline constexpr ReplyField kind{3, 1, N};
inline constexpr ReplyField ruhe{4, 1, N};
inline constexpr ReplyField label{5, 1, N};
inline constexpr ReplyField omg{6, 1, N};
inline constexpr ReplyField login{7, 1, N};
inline constexpr ReplyField maxPrint{8, 4, N};
inline constexpr ReplyField verflag{12, 4, A};
inline constexpr ReplyField restLabel{16, 1, N};
inline constexpr ReplyField stockDisplay{17, 1, N};
inline constexpr ReplyField numPrecision{18, 1, N};
inline constexpr std::array fields{
    kTerminal,           track, kind, ruhe, label, omg, login, maxPrint, verflag, restLabel, stockDisplay, numPrecision,
    ReplyField{19, 1, S}};
static_assert(tiles(fields, kBytes));
}  // namespace settings

namespace slip_pair {  // 1072 entries after the terminal number
inline constexpr ReplyField first{0, 6, N};
inline constexpr ReplyField second{6, 6, N};
inline constexpr std::array fields{first, second};
inline constexpr std::size_t kBytes = 12;
static_assert(tiles(fields, kBytes));
}  // namespace slip_pair

namespace captions {  // 1073, L "0382"
inline constexpr std::size_t kBytes = 378;
inline constexpr std::size_t kCount = 22;
inline constexpr ReplyField caption{0, 16, A};
inline constexpr std::size_t kFirst = 2;
inline constexpr ReplyField filler{354, 24, S};
static_assert(kFirst + kCount * 16 == filler.offset && filler.offset + filler.width == kBytes);
}  // namespace captions

// The negative reply to a malformed frame is the error reply's frame:
// head, the short data area and ETX.
inline constexpr std::size_t kNakReplyBytes = kHeadBytes + kShortBytes + 1;
static_assert(kNakReplyBytes == 39);

// Every reply's fixed part, and each list's count with one entry, leaves
// room for ETX inside the 1024-byte frame.
inline constexpr std::array kFixedParts{
    kShortBytes,
    product::kBytes,
    line::kBytes,
    check::kBytes,
    mix::kBytes,
    charge::kBytes,
    urgent::kBytes,
    settings::kBytes,
    captions::kBytes,
    list::kFirst + reason_entry::kBytes,
    list::kFirst + party_entry::kBytes,
    list::kFirst + unit_entry::kBytes,
    list::kFirst + warehouse_entry::kBytes,
    list::kFirst + user_entry::kBytes,
    kTerminal.width + slip_pair::kBytes,
    orders::kFirst + orders::entry.width + kLf.size(),
};
constexpr bool everyFixedPartFits()
{
    for (std::size_t bytes : kFixedParts)
        if (bytes > kDataRoom) return false;
    return true;
}
static_assert(everyFixedPartFits());

}  // namespace terminalserver::layout
