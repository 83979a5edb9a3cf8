/*
 * Cuts one print data record into fields and writes each to its place in a scratch buffer. The
 * form settings choose between fixed-width and delimited reading; both loops number the fields
 * from 1 and hand them to the same store step, which decides whether a field is data, quantity,
 * unit count or flag. Quantity, unit count and flag may be held back until the loop is done,
 * because defaults and replacing values are settled at the end. A quoting error ends the split
 * before that last step.
 */
#include "record_split.h"

#include "common/yvlib.h"
#include "platform/text.h"
#include "settings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace printengine {
namespace {

std::uint16_t setting(const char* key, int fallback)
{
    return static_cast<std::uint16_t>(settings::integer("System Data", key, fallback));
}

bool leadByte(char c)
{
    // The second byte of a CP932 character may equal a delimiter such as '|' (0x7C), so the
    // scanning loops test for a lead byte and step over both bytes.
    return iskanji(static_cast<unsigned char>(c)) != 0;
}

// A value for a target of width bytes: cut without splitting a character,
// zero bytes after it.
void put(char* scratch, const FieldPair& pair, std::string_view value)
{
    const std::string_view cut = platform::text::cutBytes(value, pair.width);
    // The old bytes are cleared first, so a shorter value leaves nothing of a longer one. A value
    // of full width has no zero byte after it.
    std::memset(scratch + pair.offset, 0, pair.width);
    std::memcpy(scratch + pair.offset, cut.data(), cut.size());
}

// The quantity and the unit count keep their rightmost characters: a
// leading digit may go, never the units.
std::string_view rightmost(std::string_view value, std::size_t width)
{
    return value.size() > width ? value.substr(value.size() - width) : value;
}

std::string_view trimBlanks(std::string_view value)
{
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return value;
}

enum class Target { Pair, Quantity, Unit, Flag };

class Splitter {
public:
    Splitter(std::span<const FieldPair> pairs, std::string_view record, char* scratch, const RecordForm& form,
             const SplitOptions& o)
        : pairs_(pairs), record_(record), scratch_(scratch), form_(form), o_(o)
    {
        // An index equal to pairs.size() means that there is no such pair; widthOf, store and fill
        // test for it. With 6 pairs and a unit count, the unit count is pair 3, the quantity pair
        // 4 and the flag pair 5.
        quantityPair_ = pairs.size() >= 2 ? pairs.size() - 2 : pairs.size();
        unitPair_ = o.unitCount && pairs.size() >= 3 ? pairs.size() - 3 : pairs.size();
        // With a position set, fields no longer match pairs one to one, and targetOf works out the
        // place of each.
        located_ = form.numLoc != 0 || (o.unitCount && form.unitLoc != 0);
        filled_.assign(pairs.size(), false);
        flag_ = o.flagDefault;
    }

    int run()
    {
        // Clears every target up front, since a short record may never reach the later ones.
        for (const FieldPair& p : pairs_) std::memset(scratch_ + p.offset, 0, p.width);
        const bool ok = form_.fixedWidth() ? splitFixed() : splitDelimited();
        // Values stored before the faulty field stay in scratch, without defaults, so the caller
        // has to check the result before using them.
        if (!ok) return kSplitFailed;
        finish();
        return 1;
    }

private:
    // Where field number (from 1) goes, and which pair it fills.
    Target targetOf(std::size_t field, std::size_t& pair) const
    {
        if (!located_) {
            pair = field - 1;
            return Target::Pair;
        }
        // A set position wins over the flag: if NumLoc is the last field, that field is the
        // quantity and the flag keeps its default.
        if (field == form_.numLoc) return Target::Quantity;
        if (o_.unitCount && field == form_.unitLoc) return Target::Unit;
        if (field == pairs_.size()) return Target::Flag;
        // Fields after a quantity or unit count move back by one for each already met. With 5
        // pairs and NumLoc 2, field 1 fills pair 0, field 3 pair 1, field 4 pair 2, and field 5 is
        // the flag. Each earlier field adds at most one to passed_, so this cannot go below zero.
        pair = field - 1 - passed_;
        return Target::Pair;
    }

    void store(std::size_t field, std::string_view value, bool delimited)
    {
        std::size_t pair = 0;
        switch (targetOf(field, pair)) {
            case Target::Quantity:
                quantity_ = rightmost(value, widthOf(quantityPair_));
                // Raised only after targetOf has placed this field; it shifts the fields that
                // follow.
                ++passed_;
                quantityReached_ = true;
                return;
            case Target::Unit:
                unit_ = rightmost(value, widthOf(unitPair_));
                ++passed_;
                unitReached_ = true;
                return;
            case Target::Flag:
                flag_ = value.empty() ? o_.flagDefault : value.front();
                return;
            case Target::Pair:
                break;
        }
        if (pair >= pairs_.size()) return;
        // Held back as one character; finish writes it.
        if (o_.writeFlag && pair + 1 == pairs_.size()) {
            flag_ = value.empty() ? o_.flagDefault : value.front();
            return;
        }
        // Trailing blanks go only from data fields of a delimited record without set positions;
        // fixed-width and located values keep theirs.
        if (delimited && !located_ && pair != quantityPair_ && pair != unitPair_) value = trimBlanks(value);
        // put alone would cut the right end: "000012" for a width of 4 has to become "0012", not
        // "0000".
        if (delimited && (pair == quantityPair_ || pair == unitPair_)) value = rightmost(value, pairs_[pair].width);
        put(scratch_, pairs_[pair], value);
        filled_[pair] = true;
    }

    std::size_t widthOf(std::size_t pair) const { return pair < pairs_.size() ? pairs_[pair].width : 0; }

    // How many record bytes field number (from 1) takes in a fixed-width
    // record, and how far it moves the read position.
    std::size_t fixedWidthOf(std::size_t field) const
    {
        std::size_t pair = 0;
        switch (targetOf(field, pair)) {
            case Target::Quantity:
                return form_.numLen;
            case Target::Unit:
                return form_.unitLen;
            case Target::Flag:
                return 1;
            case Target::Pair:
                break;
        }
        // The record's width for a quantity comes from the settings and may differ from the width
        // of its target, so the read position must not move by the pair's width.
        if (!located_ && pair == quantityPair_) return form_.numLen;
        if (!located_ && pair == unitPair_) return form_.unitLen;
        return widthOf(pair);
    }

    bool splitFixed()
    {
        std::size_t p = 0;
        for (std::size_t field = 1; field <= pairs_.size() && p < record_.size(); ++field) {
            if (record_[p] == static_cast<char>(form_.quote)) ++p;
            // Has to come before store, which may raise passed_ and so change what targetOf
            // answers for this same field.
            const std::size_t width = fixedWidthOf(field);
            const std::string_view rest = record_.substr(std::min(p, record_.size()));
            store(field, rest.substr(0, width), false);
            // The record ends in or right after this field. That is no error: later pairs stay
            // zero or get their defaults in finish.
            if (rest.size() <= width) return true;
            p += width;
            if (p < record_.size() && record_[p] == static_cast<char>(form_.quote)) ++p;
        }
        return true;
    }

    // One delimited field from p: its value, p after its delimiter; false
    // for a quoted field without its closing quote.
    bool nextField(std::size_t& p, std::string& value, bool& last) const
    {
        const char delimiter = static_cast<char>(form_.delimiter), quote = static_cast<char>(form_.quote);
        const std::size_t n = record_.size();
        value.clear();
        if (record_[p] == quote && o_.batchQuotes) return batchQuoted(p, value, last);
        if (record_[p] == quote) {
            // A quote ends the field only before the delimiter, a line feed
            // or the end; any other quote is part of the value.
            for (std::size_t q = p + 1;; ++q) {
                if (q >= n) return false;
                // Both bytes are taken together, so the second is never tested as a quote.
                if (leadByte(record_[q]) && q + 1 < n) {
                    value.append(record_.data() + q, 2);
                    ++q;
                    continue;
                }
                // With ',' as delimiter, "ab"c",x gives ab"c: the quote before c is followed by
                // neither a delimiter, a line feed nor the end, so it stays in the value.
                if (record_[q] == quote && (q + 1 == n || record_[q + 1] == delimiter || record_[q + 1] == '\n')) {
                    p = q + 1;
                    break;
                }
                value += record_[q];
            }
            last = p >= n || record_[p] == '\n';
            if (!last) ++p;  // the delimiter
            return true;
        }
        std::size_t q = p;
        while (q < n && record_[q] != delimiter && record_[q] != '\n') q += leadByte(record_[q]) && q + 1 < n ? 2 : 1;
        value.assign(record_.data() + p, q - p);
        last = q >= n || record_[q] == '\n';
        // A line feed ends the record here; whatever follows it is not read.
        p = last ? n : q + 1;
        return true;
    }

    // A quoted batch field from p: p after its delimiter.
    bool batchQuoted(std::size_t& p, std::string& value, bool& last) const
    {
        const char delimiter = static_cast<char>(form_.delimiter), quote = static_cast<char>(form_.quote);
        const std::size_t n = record_.size();
        std::size_t q = p + 1;
        for (;; ++q) {
            if (q >= n) return false;
            if (leadByte(record_[q]) && q + 1 < n) {
                value.append(record_.data() + q, 2);
                ++q;
            } else if (record_[q] == quote && q + 1 < n && record_[q + 1] == quote) {
                value += quote;
                ++q;
            } else if (record_[q] == quote) {
                break;
            } else {
                value += record_[q];
            }
        }
        p = q + 1;
        last = p >= n;
        // A line feed after the closing quote is refused too, unlike in nextField.
        if (!last && record_[p] != delimiter) return false;
        if (!last) ++p;
        return true;
    }

    bool splitDelimited()
    {
        std::size_t p = 0;
        std::string value;
        // Fields beyond the number of pairs are ignored. A delimiter at the very end starts no
        // further field, so its pair is left as a field not reached.
        for (std::size_t field = 1; field <= pairs_.size() && p < record_.size(); ++field) {
            bool last = false;
            if (!nextField(p, value, last)) return false;
            store(field, value, true);
            if (last) break;
        }
        return true;
    }

    // Defaults for a quantity or unit count the record did not reach, then
    // the values of the source objects.
    void finish()
    {
        // Three cases: a located value held back is written now, a pair already filled by store is
        // left alone, and one the record never reached gets "0" or "1".
        const auto fill = [&](std::size_t pair, bool reached, const std::string& buffer, bool active) {
            if (pair >= pairs_.size()) return;
            if (reached)
                put(scratch_, pairs_[pair], buffer);
            else if (!filled_[pair])
                put(scratch_, pairs_[pair], active ? "0" : "1");
        };
        if (o_.unitCount) fill(unitPair_, unitReached_, unit_, o_.activeUnitNumber);
        fill(quantityPair_, quantityReached_, quantity_, o_.activePrintNumber);
        if (o_.unitSource && *o_.unitSource && unitPair_ < pairs_.size())
            put(scratch_, pairs_[unitPair_], rightmost(o_.unitSource, pairs_[unitPair_].width));
        // Runs after the defaults, so a source object wins over the record. Only the leading
        // number counts: "007" is written as "7" and text without a number as "0".
        if (o_.quantitySource && *o_.quantitySource && quantityPair_ < pairs_.size())
            put(scratch_, pairs_[quantityPair_], std::to_string(std::atol(o_.quantitySource)));
        if (o_.writeFlag && !pairs_.empty()) scratch_[pairs_.back().offset] = flag_;
    }

    // Pairs, record, form and options are views or references, so the caller's data has to outlive
    // the Splitter; SplitPrintDataFnSW uses it within one expression.
    std::span<const FieldPair> pairs_;
    std::string_view record_;
    char* scratch_;
    const RecordForm& form_;
    const SplitOptions& o_;
    std::size_t quantityPair_, unitPair_;
    bool located_;
    std::vector<bool> filled_;
    std::size_t passed_ = 0;
    std::string quantity_ = "1", unit_ = "1";
    bool quantityReached_ = false, unitReached_ = false;
    char flag_;
};

}  // namespace

RecordForm LoadRecordFormFnV(bool unitCount)
{
    RecordForm f;
    LoadStopParamFnV(&f.delimiter, &f.quote, nullptr);
    f.numLoc = setting("NumLoc", 0);
    f.numLen = setting("NumLen", 8);
    // Without a unit count the position stays 0, which no field number equals.
    if (unitCount) {
        f.unitLoc = setting("UnitLoc", 0);
        f.unitLen = setting("UnitLen", 6);
    }
    return f;
}

int SplitPrintDataFnSW(std::span<const FieldPair> pairs, std::string_view record, char* scratch, const RecordForm& form,
                       const SplitOptions& options)
{
    return Splitter(pairs, record, scratch, form, options).run();
}

}  // namespace printengine
