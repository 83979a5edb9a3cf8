// The constant text table: fixed texts of the suite in four language
// blocks, and the era table behind the era years of date fields.
#include "internal.h"
#include "platform/text.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace yvlib {
namespace {

constexpr int kRows = 30;
constexpr std::size_t kSlot = 64;  // 63 bytes and a NUL

enum Block { kJapanese, kSimplified, kTraditional, kEnglish, kBlocks };

// The code page each block is written in.
constexpr unsigned kBlockCodePage[kBlocks] = {932, 936, 950, 1252};

// The rows as UTF-8, converted into the block's code page once. Rows 4 to 7
// and 23 are empty. Rows 26 and 27 are read as 2-byte units, so every
// character in them is a double-byte one: the Japanese opening bracket is
// the full-width form (a half-width one would shift every unit after it). Big5 has only the small and full-width forms
// of a few punctuation marks and currency signs; the traditional block uses those.
constexpr const char* kTexts[kBlocks][kRows] = {
    {"あいうえお",
     "これは日本語漢字フォントです。",
     "〇一二三四五六七八九十",
     "日月火水木金土",
     "",
     "",
     "",
     "",
     "1,2,4,5,7,8,9,10,11,12,13,15,129,128",
     "呼出ｺｰﾄﾞ",
     "フォーマット名称",
     "個数",
     "枚数",
     "状態",
     "番号",
     "発",
     "済",
     "行追加",
     "列追加",
     "　",
     "午前",
     "午後",
     "年月日時分秒午前後曜日",
     "",
     "Marquill (Marquill)",
     "平成",
     "、。，．’”）〕］｝〉》」』】",
     "￥￡「｛［（＄〔【「『《〈‘“",
     "時間",
     "ｲﾝﾃﾞｯｸｽ"},
    {"甲乙丙丁戊",
     "这是中文简体字。",
     "〇一二三四五六七八九十",
     "日一二三四五六",
     "",
     "",
     "",
     "",
     "0,1,2,3,4,5,6,7,8,9,10,11,14,16,130,131,160,17,18,128",
     "呼出代码",
     "格式名称",
     "单位数量",
     "数量",
     "状态",
     "编号",
     "打印",
     "完",
     "行追加",
     "列追加",
     "　",
     "上午",
     "下午",
     "年月日时分秒午上下星期",
     "",
     "Marquill",
     "平成",
     "、，。”’）］｝〉》」』】〕·",
     "‘“〔〈《「『【￡＄（",
     "时间",
     "索引号"},
    {"甲乙丙丁戊",
     "這是中文繁體字。",
     "零一二三四五六七八九十",
     "日一二三四五六",
     "",
     "",
     "",
     "",
     "1,2,4,5,7,8,9,10,11,15,129,128",
     "呼出代碼",
     "格式名稱",
     "單位數量",
     "數量",
     "狀態",
     "編號",
     "打印",
     "完",
     "行追加",
     "列追加",
     "　",
     "上午",
     "下午",
     "年月日時分秒午上下星期",
     "",
     "Marquill",
     "民國",
     "﹑。﹐﹒’”﹚〕〕｝＞》」』】",
     "￥￡「｛〔﹙＄﹝【『《＜‘“",
     "時間",
     "序列號"},
    {"AaBbCcDdEe",
     "A1zB2yC3xD4wE5vF6uG7tH8sI9rJ0q",
     "0011223344556677889900",
     "SuMoTuWeThFrSa",
     "",
     "",
     "",
     "",
     "14,16,130,131,152,100,128",
     "Call Code",
     "Format Name",
     "Unit Number",
     "Number",
     "Status",
     "No.",
     "Print",
     "Done",
     "Add R",
     "Add C",
     "  ",
     "A.M.",
     "P.M.",
     "",
     "",
     "Marquill",
     "HeiSei",
     ".,:})",
     "{([",
     "Time",
     "Index"},
};

// The Japanese and traditional Chinese rows 26 and 27 carry these four
// bytes behind their characters in every installation's table; they are
// kept so that the rows read as they always have. No double-byte
// character has them as its two bytes, so the line-break tests never
// match them.
constexpr char kRowTail[] = "\x5C\x30\x5C\x30";

struct Era {
    int year, month, day;  // first day of the era
    const char* names[kBlocks];
};

// Eras in order of their first day. The Japanese era names serve the
// Japanese, simplified Chinese and English blocks; the traditional block
// counts the years of the Republic.
constexpr Era kJapaneseEras[] = {
    {1868, 1, 25, {"明治", "明治", nullptr, "Meiji"}},  {1912, 7, 30, {"大正", "大正", nullptr, "Taisho"}},
    {1926, 12, 25, {"昭和", "昭和", nullptr, "Showa"}}, {1989, 1, 8, {"平成", "平成", nullptr, "HeiSei"}},
    {2019, 5, 1, {"令和", "令和", nullptr, "Reiwa"}},
};
constexpr Era kRepublicEras[] = {{1912, 1, 1, {nullptr, nullptr, "民國", nullptr}}};

struct Table {
    char rows[kBlocks][kRows][kSlot] = {};
    char eraNames[kBlocks][std::size(kJapaneseEras)][kSlot] = {};
};

void store(char* slot, unsigned codePage, const char* utf8, std::string_view tail = {})
{
    std::string bytes = platform::text::toCodePage(codePage, utf8).text;
    bytes.append(tail);
    std::memcpy(slot, bytes.data(), std::min(bytes.size(), kSlot - 1));
}

const Table& table()
{
    static const Table t = [] {
        Table t;
        for (int b = 0; b < kBlocks; ++b) {
            for (int r = 0; r < kRows; ++r) {
                bool tail = (b == kJapanese || b == kTraditional) && (r == 26 || r == 27);
                store(t.rows[b][r], kBlockCodePage[b], kTexts[b][r], tail ? kRowTail : "");
            }
            for (std::size_t e = 0; e < std::size(kJapaneseEras); ++e)
                if (const char* name = kJapaneseEras[e].names[b]) store(t.eraNames[b][e], kBlockCodePage[b], name);
        }
        store(t.eraNames[kTraditional][0], kBlockCodePage[kTraditional], kRepublicEras[0].names[kTraditional]);
        return t;
    }();
    return t;
}

Block blockOf(int charset)
{
    switch (charset) {
        case 128:
            return kJapanese;
        case 134:
            return kSimplified;
        case 136:
            return kTraditional;
        default:
            return kEnglish;
    }
}

// Index of the era a date falls in (0 before the first era).
std::size_t eraIndex(int charset, int year, int month, int day)
{
    if (charset == 136) return 0;
    long date = year * 10000L + month * 100L + day;
    std::size_t found = 0;
    for (std::size_t e = 0; e < std::size(kJapaneseEras); ++e) {
        const Era& era = kJapaneseEras[e];
        if (date >= era.year * 10000L + era.month * 100L + era.day) found = e;
    }
    return found;
}

// A 2-byte unit of the text with its first byte low.
std::uint16_t unitAt(const char* text, std::size_t i)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) |
                                      (static_cast<unsigned char>(text[i + 1]) << 8));
}

// Whether the character is among the 2-byte units of a row, read through an
// 80-byte copy as the line-break tests always have.
int inRow(int row, std::uint16_t character, int charset)
{
    char copy[80] = {};
    std::strncpy(copy, tableRow(row, resolveCharset(charset)), sizeof copy - 1);
    for (std::size_t i = 0; i + 1 < sizeof copy && copy[i] && copy[i + 1]; i += 2)
        if (unitAt(copy, i) == character) return 1;
    return 0;
}

char g_version[256];

}  // namespace

const char* tableRow(int row, int charset)
{
    row &= 0xFF;
    if (row >= kRows) return nullptr;
    return table().rows[blockOf(charset)][row];
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

const char* GetStaticStringExFnPUB(int row, int charset)
{
    return tableRow(row, resolveCharset(charset));
}

const char* GetStaticStringFnPUB(int row)
{
    return GetStaticStringExFnPUB(row, 1);
}

std::int16_t GetSpecialStringExFnSW(char* buffer, std::uint16_t capacity, int row, int charset)
{
    const char* text = row >= 0 && row < kRows ? tableRow(row, resolveCharset(charset)) : nullptr;
    if (!text || !buffer) return 0;
    std::size_t n = std::strlen(text);
    if (n >= capacity) return 0;
    std::memcpy(buffer, text, n + 1);
    return static_cast<std::int16_t>(n);
}

std::int16_t GetSpecialStringFnSW(char* buffer, std::uint16_t capacity, int row)
{
    return GetSpecialStringExFnSW(buffer, capacity, row, 1);
}

char* YvGetConstStringEx(int number, char* buffer, std::uint16_t capacity, int charset)
{
    if (!buffer) return nullptr;
    int cs = resolveCharset(charset);
    if (number == 10 || number == 11) {
        // Eleven numerals or seven weekdays of two bytes, and the NUL.
        std::uint16_t need = number == 10 ? 23 : 15;
        if (capacity < need) return nullptr;
        std::memcpy(buffer, tableRow(number == 10 ? 2 : 3, cs), need);
        return buffer;
    }
    if (number >= 12 && number <= 18) {
        if (capacity < 4) return nullptr;
        const char* weekdays = tableRow(3, cs);
        std::memcpy(buffer, weekdays + (number - 12) * 2, 2);
        buffer[2] = buffer[3] = '\0';
        return buffer;
    }
    return nullptr;
}

char* YvGetConstString(int number, char* buffer, std::uint16_t capacity)
{
    return YvGetConstStringEx(number, buffer, capacity, 1);
}

std::uint16_t YvGetConstWCharEx(int index, int swap, int charset)
{
    const char* row = tableRow(19, resolveCharset(charset));
    if (index < 0 || static_cast<std::size_t>(index) * 2 + 1 >= kSlot) return 0;
    std::uint16_t unit = unitAt(row, static_cast<std::size_t>(index) * 2);
    return swap ? static_cast<std::uint16_t>((unit >> 8) | (unit << 8)) : unit;
}

std::uint16_t YvGetConstWChar(int index, int swap)
{
    return YvGetConstWCharEx(index, swap, 1);
}

const char* GetVersionStringFnPUB(int row)
{
    const char* text = GetStaticStringFnPUB(row);
    std::snprintf(g_version, sizeof g_version, "%s %s", text ? text : "", "4.3");
    return g_version;
}

const char* GetDefPrinterTypeList(void)
{
    return tableRow(8, ConvLangID2Charset(static_cast<std::uint16_t>(GetKeyLangFnLG())));
}

int GetBaseYear(int charset)
{
    return charset == 136 ? 1911 : 1988;
}

int GetEraBaseYearFnSW(int charset, int year, int month, int day)
{
    int cs = resolveCharset(charset);
    if (cs == 136) return kRepublicEras[0].year - 1;
    return kJapaneseEras[eraIndex(cs, year, month, day)].year - 1;
}

const char* GetEraNameFnPUB(int charset, int year, int month, int day)
{
    int cs = resolveCharset(charset);
    return table().eraNames[blockOf(cs)][eraIndex(cs, year, month, day)];
}

int IsMustReturnKanjiCharFnBL(std::uint16_t character, int charset)
{
    return inRow(27, character, charset);
}

int IsNoReturnKanjiCharFnBL(std::uint16_t character, int charset)
{
    return inRow(26, character, charset);
}

}  // extern "C"
