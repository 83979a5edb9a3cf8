// DBS tables as the tests need them, laid out column after column, with
// values padded by NUL bytes (as the bridge writes them) or blanks (as the
// text imports do).
#pragma once

#include "dbbridge/dbs_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace printengine::testing {

namespace dbs = dbbridge::dbs;

struct DbsCol {
    std::string name;  // field name, CP932
    std::uint32_t width;
    std::uint16_t flags = 0;
    std::string dbName = {};  // database column name at 76
};

struct DbsSpec {
    std::vector<DbsCol> columns = {};
    std::vector<std::vector<std::string>> rows = {};  // CP932 values
    std::uint16_t keyColumn = 1;                      // from 1; 0: the row number
    char pad = '\0';
    std::function<void(dbs::DbsHeader&)> header = {};
    std::function<void(std::vector<dbs::DbsColumn>&)> editColumns = {};
};

inline void makeDbs(const std::filesystem::path& path, const DbsSpec& spec)
{
    dbs::DbsHeader h;
    std::vector<dbs::DbsColumn> columns(spec.columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].width = spec.columns[i].width;
        columns[i].flags = spec.columns[i].flags;
        dbs::setField(columns[i].fieldName, dbs::kNameField, spec.columns[i].name);
        dbs::setField(columns[i].dbColumnName, dbs::kNameField, spec.columns[i].dbName);
    }
    if (spec.editColumns) spec.editColumns(columns);
    dbs::layOut(h, columns);
    h.keyColumn = spec.keyColumn;
    if (spec.header) spec.header(h);
    auto file = dbs::DbsFile::create(path, h, columns);
    ASSERT_TRUE(file) << path;
    for (const auto& values : spec.rows) {
        std::string row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::string v = i < values.size() ? values[i] : std::string();
            v.resize(columns[i].width, spec.pad);
            row += v;
        }
        ASSERT_TRUE(file->appendRow(row)) << file->error();
    }
}

}  // namespace printengine::testing
