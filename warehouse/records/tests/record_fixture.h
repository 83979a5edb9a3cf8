// What the record classes' tests share: a fresh warehouse database of the
// parameter's dialect, connected as the program's connection, with boxes
// answered and recorded, and small helpers to read the result file.
#pragma once

#include "frame_fixture.h"

#include "platform/testing.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <string>
#include <vector>

namespace records::testing {

using frame::testing::Dialect;
using frame::testing::dialectName;

template <class Param>
class RecordDbTest : public frame::testing::FrameDbTest<Param> {
protected:
    using Base = frame::testing::FrameDbTest<Param>;
    void SetUp() override
    {
        Base::SetUp();
        if (this->db_) this->connect();
    }
    // The query result file's data lines.
    std::vector<std::string> resultLines() const
    {
        return frame::QueryResultLines(frame::program().paths.queryResultFile);
    }
    std::string resultBytes() const { return platform::testing::readFile(frame::program().paths.queryResultFile); }
    // The texts of the boxes shown so far.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : this->boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
    std::string count(const std::string& table) const { return this->one("SELECT count(*) FROM " + table); }
};

}  // namespace records::testing
