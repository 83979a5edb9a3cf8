// Splitting one line of a host file into its fields. Both splitters work
// on the line's CP932 bytes as the file holds them (without its line end)
// and give each field as UTF-8, converted once. With fromZero the fields
// stand at 0 to count - 1; without, at 1 to count and slot 0 stays empty.
// A field whose bytes are no CP932 text (a byte that starts no character,
// a pair that is none) or that holds a NUL keeps U+FFFD or the NUL in its
// place, and its index is added to badFields when the caller asks: such a
// value would reach the database as '?' or cut short, so the import
// refuses the line instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hostimport {

using FieldArray = std::vector<std::string>;

// Comma- or tab-separated (or by the separators given), double quotes
// switching a quoted stretch in which separators belong to the field, a
// doubled quote inside quotes standing for one; each field trimmed of
// blanks.
FieldArray ReadALineFromCSV(std::string_view cp932Line, bool fromZero, std::vector<std::size_t>* badFields = nullptr,
                            std::string_view separators = ",\t");

// The c-th field is the next widths[c] bytes, or what is left; the cutting
// stops once the line is used up, so a short line gives fewer fields and a
// long one loses its tail. A double-byte character that a field boundary
// cuts in two belongs to neither field.
FieldArray ReadALineFromLength(std::string_view cp932Line, const std::vector<int>& widths, bool fromZero,
                               std::vector<std::size_t>* badFields = nullptr);
// The same fields as the line's own bytes, unconverted, for a caller that
// writes them on (from zero).
std::vector<std::string_view> cutFixedWidths(std::string_view cp932Line, const std::vector<int>& widths);

// The number of fields in a field array of either base.
inline std::size_t FieldCount(const FieldArray& fields, bool fromZero)
{
    return fromZero ? fields.size() : (fields.empty() ? 0 : fields.size() - 1);
}

}  // namespace hostimport
