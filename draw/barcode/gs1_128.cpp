// The GS1-128 code-set choice: runs of four or more digits go into code set
// C, everything else stays in set B.
#include "encoders.h"

#include <algorithm>
#include <string>

namespace draw::barcode {

namespace {

bool isEscape(const std::string& t, size_t i)
{
    return t[i] == '^' && i + 1 < t.size() && detail::isControlLetter(t[i + 1]);
}

struct Run {
    size_t end;        // the character that ended it, or the text's end
    int digits;        // digits counted in it
    size_t lastDigit;  // position of its last digit
};

// Brackets are stepped over; an escape too, while the digits before it
// pair up (else it would split a pair of set C).
Run measure(const std::string& t, size_t from)
{
    Run r{from, 0, from};
    while (r.end < t.size()) {
        const char c = t[r.end];
        if (c == '(' || c == ')') {
            ++r.end;
        } else if (detail::isDigit(c)) {
            ++r.digits;
            r.lastDigit = r.end++;
        } else if (isEscape(t, r.end) && r.digits % 2 == 0) {
            r.end += 2;
        } else {
            break;
        }
    }
    return r;
}

// Where scanning goes on after a run; npos when the text is done.
size_t switchRun(std::string& t, size_t from, Run r)
{
    t.insert(from, "^C");
    r.end += 2;
    r.lastDigit += 2;
    const bool atEnd = r.end == t.size();
    if (r.digits % 2 == 0) {
        if (atEnd) return std::string::npos;
        t.insert(r.end, "^B");
        return r.end + 2;
    }
    // An odd digit has no partner in set C: it goes to set B, and brackets
    // behind it stay behind it.
    t.insert(r.lastDigit, "^B");
    return atEnd ? std::string::npos : r.lastDigit + 2;
}

void putStart(std::string& t)
{
    if (t.starts_with("^C")) {
        t[1] = 'c';
    } else if (t.starts_with("^a") || t.starts_with("^b") || t.starts_with("^c")) {
        return;
    } else if (t.starts_with("(^C")) {
        t[2] = 'c';
    } else {
        t.insert(0, "^b");
    }
}

}  // namespace

std::string optimiseGs1_128(std::string_view text)
{
    std::string t(text);
    size_t pos = 0;
    while (pos < t.size()) {
        if (t[pos] == '^' && pos + 1 < t.size() && t[pos + 1] == '^') {
            pos += 2;  // an escaped caret is a data character
            continue;
        }
        if (!detail::isDigit(t[pos]) && t[pos] != '^') {
            ++pos;
            continue;
        }
        const Run r = measure(t, pos);
        if (r.digits < 4) {
            pos = std::max(r.end, pos + 1);
            continue;
        }
        pos = switchRun(t, pos, r);
    }
    putStart(t);
    return t;
}

}  // namespace draw::barcode
