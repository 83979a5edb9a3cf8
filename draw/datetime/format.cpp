// Date formats: ESC and a tag character stand for a field of the record;
// double-byte characters and every other byte are copied as they are.
#include "common/yvlib.h"
#include "draw/datetime.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The ESC is used up together with the byte after it, so a format cannot show an ESC itself: two
// in a row are an unknown tag and give nothing.
constexpr char kEsc = 0x1B;

// Rows of the common library's constant texts.
constexpr int kWeekdayRow = 3;
constexpr int kAmRow = 20;
// Both rows are read for each formatted record; tag V then picks one of them by Fields::pm.
constexpr int kPmRow = 21;

// Indexed by month - 1. The longest entry, September, has 9 letters, which is the room of tag A,
// so a longer text here needs a larger room there.
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthShort = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char*, 12> kMonthCodes = {"JA", "FE", "MR", "AL", "MA", "JN",
                                                     "JL", "AU", "SE", "OC", "NO", "DE"};
// Indexed by the record's weekday, 0 for Sunday. Wednesday fills the 9 bytes that tag J has.
constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kWeekdayShort = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Everything a tag may show, worked out once per call.
struct Fields {
    DateTimeRec rec{};
    int charset = 0;
    // Set only when the format holds a half-day tag and the hour is 12 or later; the hour text is
    // then already reduced by 12.
    bool pm = false;
    // The year has four digits, and the tags rely on that when they cut its last two. The other
    // numbers are padded to two digits, and tags without a leading zero strip it later.
    std::string year, month, day, hour, minute, second, eraYear;
    // The weekdays stand in one run without separators, two bytes for each day, starting with
    // Sunday.
    std::string weekdays, am, pmWord, eraName;
};

std::string twoDigits(int value)
{
    char text[16];
    // The width pads but does not cut: 7 gives 07, while 123 would give three digits. Callers
    // therefore reduce their values modulo 100 first.
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string noLeadingZero(const std::string& two)
{
    // Only the first of two characters is dropped, so 07 gives 7, 00 gives 0 and 15 stays.
    return two.size() == 2 && two[0] == '0' ? two.substr(1) : two;
}

std::string kanji(const std::string& digits, int charset)
{
    // Two bytes per digit, and the ten numeral of the tens form.
    char out[64] = {};
    // Sixteen digits make 32 bytes, which leaves ample room in the buffer for the zero byte. The
    // length of the text also picks the form: two digits such as 24 become 二十四, four digits such
    // as 2024 become 二〇二四.
    if (digits.size() > 16) return {};
    XferDigitToKanjiExFnUW(out, digits.c_str(), static_cast<std::uint8_t>(charset));
    return out;
}

template <std::size_t N>
std::string pick(const std::array<const char*, N>& names, unsigned index)
{
    // The index is unsigned, so month 0 arrives as 0 - 1u, a huge number, and gives an empty text
    // just as month 13 does.
    return index < N ? names[index] : "";
}

std::string constText(int row, std::uint16_t capacity, int charset)
{
    // The buffer starts as zeros, so it reads as an empty text if nothing is written to it.
    // Capacities passed in must stay within its 64 bytes.
    char buffer[64] = {};
    GetSpecialStringExFnSW(buffer, capacity, row, charset);
    return buffer;
}

std::string halfWord(const Fields& f, const char* am, const char* pm)
{
    return f.pm ? pm : am;
}

using Producer = std::string (*)(const Fields&);

// One row per tag: what it shows and the room GetTimeStrLenFnUW gives it.
// Every producer stays within its room, so that a data field sized by the
// length function holds the text.
struct Tag {
    char code;
    // Counted in bytes, not characters: three kanji numerals need 6.
    std::uint8_t room;
    // Makes the length function set 0x8000 for a format that uses this tag.
    bool doubleByte;
    Producer produce;
};

// A code without a row, such as I, shows nothing and takes no room. When a producer can give a
// longer text, its room must grow with it, because the formatter itself does not check lengths.
const Tag kTags[] = {
    {'0', 4, false, [](const Fields& f) { return f.year; }},
    {'1', 2, false,
     [](const Fields& f) {
         // For 2005 this cuts 05 and shows 5; for 2000 it keeps 00 instead of a single 0.
         const std::string two = f.year.substr(f.year.size() - 2);
         return two == "00" ? two : noLeadingZero(two);
     }},
    {'2', 2, false, [](const Fields& f) { return f.year.substr(f.year.size() - 2); }},
    {'3', 2, false, [](const Fields& f) { return noLeadingZero(f.eraYear); }},
    {'4', 2, false, [](const Fields& f) { return f.eraYear; }},
    {'5', 8, true, [](const Fields& f) { return kanji(f.year, f.charset); }},
    // Two digits in tens form take up to three numerals (二十四).
    {'6', 6, true, [](const Fields& f) { return kanji(f.year.substr(f.year.size() - 2), f.charset); }},
    {'7', 6, true, [](const Fields& f) { return kanji(f.eraYear, f.charset); }},
    {'8', 2, false, [](const Fields& f) { return noLeadingZero(f.month); }},
    {'9', 2, false, [](const Fields& f) { return f.month; }},
    {'A', 9, false, [](const Fields& f) { return pick(kMonthNames, f.rec.month - 1u); }},
    {'B', 3, false, [](const Fields& f) { return pick(kMonthShort, f.rec.month - 1u); }},
    {'C', 2, false, [](const Fields& f) { return pick(kMonthCodes, f.rec.month - 1u); }},
    {'D', 4, true, [](const Fields& f) { return kanji(f.month, f.charset); }},
    {'E', 2, false, [](const Fields& f) { return noLeadingZero(f.day); }},
    {'F', 2, false, [](const Fields& f) { return f.day; }},
    {'G', 4, false,
     [](const Fields& f) {
         const int d = f.rec.day;
         const int tens = d / 10 % 10;
         const int units = d % 10;
         // The tens digit is tested first, so 11, 12 and 13 take th while 21, 22 and 23 take st,
         // nd and rd.
         const char* suffix = tens == 1 || units > 3 || units == 0 ? "th"
                              : units == 1                         ? "st"
                              : units == 2                         ? "nd"
                                                                   : "rd";
         return noLeadingZero(f.day) + suffix;
     }},
    {'H', 6, true, [](const Fields& f) { return kanji(f.day, f.charset); }},
    {'J', 9, false, [](const Fields& f) { return pick(kWeekdayNames, f.rec.weekday); }},
    {'K', 3, false, [](const Fields& f) { return pick(kWeekdayShort, f.rec.weekday); }},
    {'L', 2, true,
     [](const Fields& f) {
         const std::size_t at = std::size_t(f.rec.weekday) * 2;
         // Saturday, 6, takes bytes 12 and 13. A weekday above 6 or a row that is too short gives
         // an empty text instead of a substr past the end, which would throw.
         return f.rec.weekday < 7 && at + 2 <= f.weekdays.size() ? f.weekdays.substr(at, 2) : std::string();
     }},
    {'M', 2, false, [](const Fields& f) { return noLeadingZero(f.hour); }},
    {'N', 2, false, [](const Fields& f) { return f.hour; }},
    {'O', 6, true, [](const Fields& f) { return kanji(f.hour, f.charset); }},
    {'P', 2, false, [](const Fields& f) { return noLeadingZero(f.minute); }},
    {'Q', 2, false, [](const Fields& f) { return f.minute; }},
    {'R', 6, true, [](const Fields& f) { return kanji(f.minute, f.charset); }},
    {'S', 2, false, [](const Fields& f) { return noLeadingZero(f.second); }},
    {'T', 2, false, [](const Fields& f) { return f.second; }},
    {'U', 6, true, [](const Fields& f) { return kanji(f.second, f.charset); }},
    {'V', 4, true, [](const Fields& f) { return f.pm ? f.pmWord : f.am; }},
    {'W', 4, false, [](const Fields& f) { return halfWord(f, "A.M.", "P.M."); }},
    {'X', 4, false, [](const Fields& f) { return halfWord(f, "a.m.", "p.m."); }},
    {'Y', 2, false, [](const Fields& f) { return halfWord(f, "AM", "PM"); }},
    {'Z', 2, false, [](const Fields& f) { return halfWord(f, "am", "pm"); }},
    // The longest era name of any language block ("HeiSei", "Taisho").
    {'[', 6, true, [](const Fields& f) { return f.eraName; }},
};

const Tag* findTag(char code)
{
    for (const Tag& tag : kTags)
        if (tag.code == code) return &tag;
    return nullptr;
}

bool isHalfDayTag(char code)
{
    // Covers exactly the rows that read Fields::pm. A new half-day tag outside V to Z must be
    // added here, or the hour would stay on the 24-hour clock.
    return code >= 'V' && code <= 'Z';
}

// The format bytes behind the length word; empty for a total below 3.
std::string_view formatBytes(const DateFormatText* format)
{
    if (!format) return {};
    const std::size_t total = format->length[0] | (format->length[1] << 8);
    // The length word counts itself, so a total of 2 has no format bytes, and a smaller one would
    // wrap around in the subtraction below. The view returned points into the caller's format and
    // owns nothing.
    if (total < 3) return {};
    return {reinterpret_cast<const char*>(format->bytes), total - 2};
}

Fields makeFields(const DateTimeRec& rec, std::string_view format, int charset)
{
    Fields f;
    f.rec = rec;
    f.charset = charset;
    int hour = rec.hour;
    // The whole format is searched before any text is made, because the marker may stand behind
    // the hour: at 15:07 hour, minute and marker give 3:07 午後. The last byte is left out, as it
    // has no tag after it.
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == kEsc && isHalfDayTag(format[i + 1])) {
            // One marker for the whole text: midday and midnight both show 0.
            if (hour >= 12) {
                hour -= 12;
                f.pm = true;
            }
            break;
        }
    }
    char year[16];
    // The remainder keeps the year to four digits, the room of tag 0.
    std::snprintf(year, sizeof year, "%04d", rec.year % 10000);
    f.year = year;
    f.month = twoDigits(rec.month % 100);
    f.day = twoDigits(rec.day % 100);
    f.hour = twoDigits(hour % 100);
    f.minute = twoDigits(rec.minute % 100);
    f.second = twoDigits(rec.second % 100);
    // The era the date falls in, not one fixed era: years count again from
    // 1 when an era begins (2019-05-01 is Reiwa 1).
    const int base = GetEraBaseYearFnSW(charset, rec.year, rec.month, rec.day);
    // The base is the year before the era's first: for 1 May 2019 it is 2018, which gives 01.
    f.eraYear = twoDigits((rec.year - base) % 100);
    const char* era = GetEraNameFnPUB(charset, rec.year, rec.month, rec.day);
    f.eraName = era ? std::string(era).substr(0, 15) : std::string();
    // Seven weekdays of two bytes take 14 bytes, which leaves space for a zero byte within 16.
    f.weekdays = constText(kWeekdayRow, 16, charset);
    f.am = constText(kAmRow, 32, charset);
    f.pmWord = constText(kPmRow, 32, charset);
    return f;
}

}  // namespace

extern "C" {

std::uint16_t GetTimeStringExFnUW(char* out, DateTimeRec rec, const DateFormatText* format, const std::uint8_t* charset)
{
    if (!out) return 0;
    const int cs = charset ? *charset : GetSystemCharset();
    const std::string_view bytes = formatBytes(format);
    std::string text;
    if (!bytes.empty()) {
        const Fields fields = makeFields(rec, bytes, cs);
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == kEsc) {
                // An ESC that ends the format has no tag and shows nothing.
                if (i + 1 < bytes.size())
                    if (const Tag* tag = findTag(bytes[i + 1])) text += tag->produce(fields);
                // This may step one past the end after a final ESC; the loop condition then stops.
                i += 2;
            } else if (iskanjiex(static_cast<unsigned char>(bytes[i]), cs) && i + 1 < bytes.size()) {
                // Both bytes go over together, so the second is not examined by itself. A lead
                // byte that ends the format has no partner and is copied singly below.
                text.append(bytes.substr(i, 2));
                i += 2;
            } else {
                text += bytes[i++];
            }
        }
    }
    // Reached for a null or empty format too, so out then becomes an empty text. No buffer size is
    // passed in, so nothing here limits the copy.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<std::uint16_t>(text.size());
}

std::uint16_t GetTimeStringFnUW(char* out, DateTimeRec rec, const DateFormatText* format, std::uint8_t charset)
{
    return GetTimeStringExFnUW(out, rec, format, &charset);
}

std::uint16_t GetTimeStrLenFnUW(const DateFormatText* format)
{
    const std::string_view bytes = formatBytes(format);
    // The sum needs no record, as each tag counts with its full room: month name and kanji year
    // give 9 + 8 = 17, whatever the date.
    unsigned room = 0;
    bool doubleByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == kEsc) {
            const Tag* tag = i + 1 < bytes.size() ? findTag(bytes[i + 1]) : nullptr;
            if (tag) {
                room += tag->room;
                doubleByte = doubleByte || tag->doubleByte;
            }
            i += 2;
        } else if (iskanji(static_cast<unsigned char>(bytes[i]))) {
            room += 2;
            doubleByte = true;
            i += 2;
        } else {
            room += 1;
            ++i;
        }
    }
    // The mask keeps the sum out of the flag bit; 17 bytes with kanji come back as 0x8011.
    return static_cast<std::uint16_t>((room & 0x7FFF) | (doubleByte ? 0x8000 : 0));
}

}  // extern "C"
