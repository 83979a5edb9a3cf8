// The query result file as rows: a screen reads fields by number instead
// of splitting tabs itself. The rows are read at once, so that no later
// query can write the file under a loop that lets events run.
#pragma once

#include "warehouse/values/text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kit {

// A quantity a result screen works out (a line's sum of its lots) as plain
// decimal text: no grouping, no fixed decimals.
using values::PlainNumberText;

class ResultRow {
public:
    explicit ResultRow(const std::string& line) : line_(line) {}
    // The n-th tab-separated field from 1; empty past the last.
    std::string field(int n) const;
    const std::string& line() const { return line_; }

private:
    const std::string& line_;
};

// The n-th tab-separated field from 1 of one line a look-up answered
// (a record's single-row answer); empty past the last.
std::string FieldOf(const std::string& line, int n);

// The n-th field of the result file's first row when the look-up found
// rows (count above 0); else empty, and no file is read.
std::string FirstResultField(long long count, int n);

class ResultRows {
public:
    // The data rows of the program's query result file; none when count
    // (the look-up's row count) is 0 or less or the file cannot be read.
    explicit ResultRows(long long count = 1);
    static ResultRows fromLines(std::vector<std::string> lines);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    ResultRow operator[](std::size_t i) const { return ResultRow(lines_[i]); }
    const std::vector<std::string>& lines() const { return lines_; }

    class iterator {
    public:
        explicit iterator(std::vector<std::string>::const_iterator at) : at_(at) {}
        ResultRow operator*() const { return ResultRow(*at_); }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        std::vector<std::string>::const_iterator at_;
    };
    iterator begin() const { return iterator(lines_.begin()); }
    iterator end() const { return iterator(lines_.end()); }

private:
    ResultRows(std::vector<std::string> lines, int) : lines_(std::move(lines)) {}
    std::vector<std::string> lines_;
};

}  // namespace kit
