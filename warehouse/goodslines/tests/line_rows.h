// Rows of the query result file as the screens read them, by position:
// what the goods-in and goods-out tests of lists and reports share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace goodslines::testing {

// A row as the result file holds it, written with '|' between the fields.
inline std::string row(std::string fields)
{
    std::replace(fields.begin(), fields.end(), '|', '\t');
    return fields;
}

inline std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t to; (to = line.find('\t', from)) != std::string::npos; from = to + 1)
        out.push_back(line.substr(from, to - from));
    out.push_back(line.substr(from));
    return out;
}

// Result rows against the rows a case expects ('|' or tabs between the fields),
// every field compared by its position, so that a column out of place
// names itself; every row must hold exactly columns fields.
inline void expectRowsByPosition(const std::vector<std::string>& got, const std::vector<std::string>& want,
                                 std::size_t columns)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        const auto g = fieldsOf(got[r]), w = fieldsOf(row(want[r]));
        ASSERT_EQ(w.size(), columns) << "case row " << r;
        ASSERT_EQ(g.size(), columns) << "row " << r << ": " << got[r];
        for (std::size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], w[i]) << "row " << r << ", column " << i;
    }
}

}  // namespace goodslines::testing
