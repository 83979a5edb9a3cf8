/*
 * Cuts one CP932 line into text fields, either at separators or by byte widths. Both readers find
 * the bounds on the raw bytes, stepping by whole characters, and convert a field only once it is
 * cut out. The positions put in badFields are indexes into the returned array, so they count its
 * spare first slot when there is one.
 */
#include "warehouse/import/splitters.h"

#include "platform/text.h"

namespace hostimport {
namespace {

std::string_view trimBlanks(std::string_view bytes)
{
    const std::size_t b = bytes.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return bytes.substr(b, bytes.find_last_not_of(' ') - b + 1);
}

FieldArray startArray(bool fromZero)
{
    // The first field's slot is already open: index 0, or index 1 behind a spare slot 0.
    return FieldArray(fromZero ? 1 : 2);
}

// The field's text; its index noted when its bytes are not all text.
std::string fieldText(std::string_view bytes, std::size_t index, std::vector<std::size_t>* badFields)
{
    platform::text::Converted converted = platform::text::fromCp932(bytes);
    // A NUL byte marks the field as bad even when the conversion succeeds; the text is returned
    // either way.
    if (badFields && (!converted.ok() || bytes.find('\0') != std::string_view::npos)) badFields->push_back(index);
    return std::move(converted.text);
}

}  // namespace

FieldArray ReadALineFromCSV(std::string_view line, bool fromZero, std::vector<std::size_t>* badFields,
                            std::string_view separators)
{
    FieldArray fields = startArray(fromZero);
    std::string field;
    bool quoted = false;
    for (std::size_t at = 0; at < line.size();) {
        // Quotes and separators count only as one-byte characters, so the second byte of a
        // double-byte character is never taken for one.
        const std::size_t n = platform::text::charBytes(line, at);
        const char c = line[at];
        const bool last = at + n >= line.size();
        // The end of the line is tested first because the next branch reads line[at + 1].
        if (n == 1 && c == '"' && last) {
            quoted = !quoted;
        } else if (n == 1 && c == '"' && line[at + 1] == '"') {
            // Inside quotes a doubled quote stands for one quote; outside, both are dropped, so a
            // field of just "" comes out empty.
            if (quoted) field += '"';
            at += 2;
            continue;
        } else if (n == 1 && c == '"') {
            quoted = !quoted;
        } else if (n == 1 && separators.find(c) != std::string_view::npos && !quoted) {
            fields.back() = fieldText(trimBlanks(field), fields.size() - 1, badFields);
            fields.emplace_back();
            field.clear();
        } else {
            field.append(line.substr(at, n));
        }
        at += n;
    }
    // A separator at the end has already opened its slot, so "a," read from zero gives "a" and an
    // empty field.
    if (!field.empty()) fields.back() = fieldText(trimBlanks(field), fields.size() - 1, badFields);
    return fields;
}

std::vector<std::string_view> cutFixedWidths(std::string_view line, const std::vector<int>& widths)
{
    // Where each character of the line begins, so that a boundary inside a
    // double-byte character is seen whatever its second byte looks like.
    std::vector<bool> starts(line.size() + 1, false);
    for (std::size_t at = 0; at < line.size(); at += platform::text::charBytes(line, at)) starts[at] = true;
    starts[line.size()] = true;

    std::vector<std::string_view> pieces;
    std::size_t p = 0;
    for (const int width : widths) {
        if (p >= line.size()) break;
        const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
        // A character lying across a boundary goes to neither piece. Widths 3 and 3 over "ab", one
        // double-byte character and "cd" give "ab" and "cd": the first end moves back from 3 to 2,
        // the second start forward from 3 to 4.
        std::size_t from = p, to = std::min(line.size(), p + w);
        while (from < to && !starts[from]) ++from;
        while (to > from && !starts[to]) --to;
        pieces.push_back(line.substr(from, to - from));
        // The next piece is counted from the nominal width, not from the shortened piece, so later
        // columns stay in place.
        p += w;
    }
    return pieces;
}

FieldArray ReadALineFromLength(std::string_view line, const std::vector<int>& widths, bool fromZero,
                               std::vector<std::size_t>* badFields)
{
    FieldArray fields = fromZero ? FieldArray{} : FieldArray(1);
    // Blanks are kept here, and a short line gives fewer fields than there are widths.
    for (const std::string_view piece : cutFixedWidths(line, widths))
        fields.push_back(fieldText(piece, fields.size(), badFields));
    return fields;
}

}  // namespace hostimport
