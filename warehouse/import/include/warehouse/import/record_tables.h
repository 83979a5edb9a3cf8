// The tables a kind describes its record by: which field number fills
// which property of its record object, and the checks a record passes
// before it is written, each with the caption and the form of its failure
// text ("caption[value]" and a tail, then "；").
#pragma once

#include "warehouse/import/import_frame.h"
#include "warehouse/values/text.h"

#include <cstdint>
#include <span>
#include <string>

namespace hostimport {

template <class Record>
struct FieldRow {
    int number;  // the field number of the kind's column list
    std::string Record::*property;
    bool stripQuotes = false;  // StripQuotes before the trimming
    int padWidth = 0;          // a non-blank value through ZeroPadCode of this width
};

enum class CheckTest {
    MaxBytes,        // at most limit bytes of the ANSI code page
    MaxChars,        // at most limit characters
    ExactBytes,      // exactly limit bytes
    EmptyOrNumeric,  // empty, or a number
    WholeUpTo,       // a number whose nearest whole number (a half to even) is 0 to limit
    Present,         // not empty (a key: a row under an empty key is no row anyone can name)
};

// What follows "caption[value" in a failure text.
enum class CheckTail {
    Over,         // "]の長さはオーバーしました！"
    Error,        // "]エラー"
    LengthError,  // "]の長さエラー"
    Missing,      // "]が入力されていません！"
};

template <class Record>
struct CheckRow {
    std::string Record::*property;
    CheckTest test;
    std::int32_t limit;
    std::string caption;
    CheckTail tail;
};

// The value without the blanks around it.
std::string TrimmedField(const std::string& value);
// A pair of double quotes becomes one; then a text that begins with a
// quote loses it (becomes empty under 3 characters), and one that ends
// with a quote loses that (becomes empty under 2). Changes the text and
// returns it.
std::string& StripQuotes(std::string& text);
// The field's value as the row takes it in.
std::string ConvertedField(std::string value, bool stripQuotes, int padWidth);
// True when the value passes the test.
bool PassesCheck(CheckTest test, std::int32_t limit, const std::string& value);
// A number as a refusal quotes it: at most 15 significant digits.
std::string NumberText(double value);
// "caption[value]" and the tail's words, then "；"; the value as
// values::MessageValue quotes it for a column of columnBytes.
std::string CheckFailureText(const std::string& caption, const std::string& value, CheckTail tail,
                             std::int32_t columnBytes = 0);
// The width in bytes of the column a check guards (0 where it gives none).
std::int32_t ColumnBytes(CheckTest test, std::int32_t limit);

// Stores every field of the table, converted, into the record; a field the
// line does not carry is stored as an empty text.
template <class Record>
void PlaceRecordFields(Record& record, std::span<const FieldRow<Record>> fields, const PlacedFields& placed)
{
    for (const FieldRow<Record>& f : fields) {
        const std::size_t n = static_cast<std::size_t>(f.number);
        record.*f.property =
            n < placed.size() && placed[n] ? ConvertedField(*placed[n], f.stripQuotes, f.padWidth) : std::string();
    }
}

// The failures of the record in table order, each ended by "；"; empty
// when it passes every check.
template <class Record>
std::string CheckRecordFields(const Record& record, std::span<const CheckRow<Record>> checks)
{
    std::string failures;
    for (const CheckRow<Record>& c : checks)
        if (!PassesCheck(c.test, c.limit, record.*c.property))
            failures += CheckFailureText(c.caption, record.*c.property, c.tail, ColumnBytes(c.test, c.limit));
    return failures;
}

// The caption the check table gives the property of field number n, or
// the frame's word when the table checks no such field.
template <class Record>
std::string FieldCaption(int number, std::span<const FieldRow<Record>> fields, std::span<const CheckRow<Record>> checks,
                         const RecordStep& step)
{
    for (const FieldRow<Record>& f : fields)
        if (f.number == number)
            for (const CheckRow<Record>& c : checks)
                if (c.property == f.property) return c.caption;
    return step.RecordStep::fieldLabel(number);
}

}  // namespace hostimport
