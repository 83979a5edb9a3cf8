// The recipe matrices of the editions HX7000 and BWRE turned into the work
// file of plain recipe lines the recipe import reads: a table of matrices
// and the work files they give, and the matrices that stop the conversion
// with a box naming their line.
#include "warehouse/import/relation_import.h"

#include "exchange_fixture.h"
#include "frame_fixture.h"
#include "program_root.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <optional>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;

struct MatrixCase {
    std::string name;
    std::string edition;
    bool titleLine;                   // [SYSTEM] SKIPSET 1
    std::string matrix;               // UTF-8, CP932 in the file
    std::optional<std::string> work;  // UTF-8; none: the conversion fails
};
WMS_CASE_PRINTS_NAME(MatrixCase)

const MatrixCase kMatrixCases[] = {
    // Materials by column, padded to three digits once half-width; the
    // product code in the first cell as it stands; an empty cell writes
    // nothing, a 0 a line of quantity 0.
    {"CrossTableByRowsAndColumns", "HX7000", true, "品目,1,１２,X\r\nＰ１,2.5,,0\r\nP2,,3,1\r\n",
     "製品コード,原料コード,数量\r\nＰ１,001,2.5\r\nＰ１,X,0\r\nP2,012,3\r\nP2,X,1\r\n"},
    {"CrossTableWithoutTitleLine", "HX7000", false, ",7\nA,4\n", "A,007,4\r\n"},
    {"CrossTableLineShorterThanTheHeader", "HX7000", false, ",1,2,3\r\nA,5\r\n", "A,001,5\r\n"},
    {"CrossTableLineLongerThanTheHeader", "HX7000", false, ",1\r\nA,5,6\r\n", std::nullopt},
    // Columns by their captions; a product or quantity cell is remembered
    // until the next of its column, even empty.
    {"CaptionedColumns", "BWRE", true,
     "no,品番,使用量,原材料コード,備考\r\n1,G1,2,M1,x\r\n2,,3,M2,y\r\n3,G3,4,,z\r\n",
     "製品コード,原料コード,数量\r\nG1,M1,2\r\n"},
    {"ProductAndQuantityRightOfTheMaterialServeTheNextLine", "BWRE", false,
     "no,原材料コード,品番,使用量\r\n1,M1,G1,5\r\n2,M2,G2,6\r\n", "G1,M2,5\r\n"},
    {"TwoMaterialColumnsShareTheProductAndQuantity", "BWRE", false,
     "no,品番,使用量,原材料コード1,原材料コード2\r\n1,G1,2,M1,M2\r\n", "G1,M1,2\r\nG1,M2,2\r\n"},
    {"CaptionedLineLackingAMaterialCell", "BWRE", false, "no,品番,使用量,原材料コード\r\n1,G1,2\r\n", std::nullopt},
    {"BlankLine", "HX7000", false, ",1\r\n\r\nA,5\r\n", std::nullopt},
    {"HeaderAlone", "BWRE", true, "no,品番\r\n", "製品コード,原料コード,数量\r\n"},
};

class RelationMatrix : public ::testing::TestWithParam<MatrixCase>, protected importtest::ProgramRoot {
protected:
    RelationMatrix() : ProgramRoot(platform::makeLocalTime(2026, 2, 3, 9, 0, 0)) {}
};

TEST_P(RelationMatrix, GivesOneRecipeLinePerFilledCell)
{
    const MatrixCase& c = GetParam();
    exchange::testing::writeSettings(root_, std::string("[SYSTEM]\nSKIPSET=") + (c.titleLine ? "1" : "0") + "\n");
    frame::program().EditionKey = c.edition;
    const fs::path matrix = root_.path() / "matrix.csv";
    writeFile(matrix, platform::text::cp932(c.matrix));
    platform::ui::ScriptedResponder boxes;
    const std::string work = ConvertRelationMatrix(matrix.string());
    if (c.work) {
        EXPECT_EQ(work, (root_.tmp() / "Relation.tmp").string());
        EXPECT_EQ(platform::text::utf8(readFile(work)), *c.work);
        EXPECT_TRUE(boxes.shown().empty());
    } else {
        EXPECT_EQ(work, "");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("配合表ファイルの"), std::string::npos) << boxes.shown()[0].text;
    }
    // The matrix itself stays as it was.
    EXPECT_EQ(readFile(matrix), platform::text::cp932(c.matrix));
}

INSTANTIATE_TEST_SUITE_P(Cases, RelationMatrix, ::testing::ValuesIn(kMatrixCases), platform::testing::CaseName{});

}  // namespace
}  // namespace hostimport
