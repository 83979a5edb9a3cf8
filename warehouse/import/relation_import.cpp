/*
 * Replaces the stored recipes with the lines of one or more host files. RelationGet gives
 * RunHostFiles a RelationStep, which deletes the old recipes when its first block opens and then
 * checks and adds line after line through one shared Cls_Relation object. For the editions that
 * send a matrix, ConvertRelationMatrix first rewrites the file as plain product, material,
 * quantity lines, and the import reads that work file instead. A run that was stopped, or that had
 * no file listed, answers false.
 */
#include "warehouse/import/relation_import.h"

#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/import/record_tables.h"
#include "warehouse/import/splitters.h"
#include "warehouse/products/products.h"
#include "warehouse/values/text.h"

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace hostimport {
namespace {

// A line of the file as read, before the recipe line takes it; fields 6
// and 7 are accepted and not stored.
struct RelationLine {
    std::string product, material, quantity, modeFlag, memo1, unused6, unused7;
};

// Fields 6 and 7 have rows although store ignores them, so a file that carries them still finds a
// place for each.
const std::array<FieldRow<RelationLine>, 7> kRelationFields{{
    {1, &RelationLine::product},
    {2, &RelationLine::material},
    {3, &RelationLine::quantity},
    {4, &RelationLine::modeFlag},
    {5, &RelationLine::memo1},
    {6, &RelationLine::unused6},
    {7, &RelationLine::unused7},
}};

// The presence test of a code stands before its length test, and store appends its messages in
// this order, with the quantity between these rows and kTextChecks.
const std::vector<CheckRow<RelationLine>> kCodeChecks = {
    {&RelationLine::product, CheckTest::Present, 0, "製品コード", CheckTail::Missing},
    {&RelationLine::product, CheckTest::MaxBytes, 16, "製品コード", CheckTail::Over},
    {&RelationLine::material, CheckTest::Present, 0, "原材料コード", CheckTail::Missing},
    {&RelationLine::material, CheckTest::MaxBytes, 32, "原材料コード", CheckTail::Over},
};
const std::vector<CheckRow<RelationLine>> kTextChecks = {
    {&RelationLine::modeFlag, CheckTest::MaxBytes, 1, "作業形態", CheckTail::Over},
    {&RelationLine::memo1, CheckTest::MaxBytes, 32, "コメント", CheckTail::Over},
};
constexpr std::int16_t kImportedLink = 2;

}  // namespace

// One relation object serves the whole run, and its PCode and Order carry the numbering from line
// to line. RelationGet also uses it for a deletion that the step did not make.
struct RelationImport::Objects {
    products::Cls_Relation relation;
};

namespace {

class RelationStep : public DisplayedStep {
public:
    RelationStep(RelationImport::Objects& o, const KindImport::CountsDisplay& display) : DisplayedStep(display), o_(o)
    {
    }

    StoreResult store(const PlacedFields& fields, std::int32_t) override
    {
        RelationLine line;
        PlaceRecordFields<RelationLine>(line, kRelationFields, fields);
        products::Cls_Relation& r = o_.relation;
        // The order number runs on while the product stays the same, the
        // lines of a refused record included.
        if (line.product != r.PCode) {
            r.PCode = line.product;
            r.Order = 1;
        } else {
            // Lines for products A, A, B get the orders 1, 2, 1. The comparison is with the line
            // just before, so this must run before any check can return.
            ++r.Order;
        }
        r.PType.clear();
        r.CCode = line.material;
        r.CType.clear();
        r.ModeFlg = line.modeFlag;
        r.memo1 = line.memo1;
        r.Relat = kImportedLink;
        // The sign test below sees the rounded number, and text that is no number counts as 0.
        r.Num = values::RoundQty(values::ToDoubleOrZero(line.quantity), values::kGoodsQty);
        std::string failures = CheckRecordFields<RelationLine>(line, kCodeChecks);
        if (r.Num < 0) failures += CheckFailureText("原材料数", NumberText(r.Num), CheckTail::Over);
        failures += CheckRecordFields<RelationLine>(line, kTextChecks);
        if (!failures.empty()) return {.outcome = Stored::Rejected, .reason = std::move(failures)};
        // The file carries a single quantity, so the upper and lower bounds are set equal to it.
        r.MaxNum = r.Num;
        r.MinNum = r.Num;
        const std::int32_t added = r.AddNew(false, true);
        // 1 means stored and -2 an error while adding; any other answer is reported as a product
        // and material pair that already exists.
        if (added == 1) return {.outcome = Stored::Added, .reason = {}};
        const std::string product = "製品コード[" + line.product + "]";
        if (added == -2) return {.outcome = Stored::Rejected, .reason = product + "データ追加中エラーが発生しました！"};
        return {.outcome = Stored::Rejected,
                .reason = product + "原材料コード[" + line.material + "]が既に存在しています！"};
    }

    // Names the connection of the very object that deletes and adds, so that the block covers
    // both.
    std::int32_t blockConnection() const override { return o_.relation.connection(); }
    // The deletion of every recipe stands or falls with the file's lines.
    std::size_t blockLines() const override { return kWholeFile; }
    bool openBlock() override
    {
        // The first file's lines go with the deletion; a later file's
        // lines join the recipes the run has written so far.
        if (!deleted_) o_.relation.DelAllData();
        deleted_ = true;
        return true;
    }
    // Still true after a run in which no block was opened; RelationGet then makes the deletion
    // itself.
    bool deletionLeft() const { return !deleted_; }

    std::string fieldLabel(int fieldNumber) const override
    {
        std::vector<CheckRow<RelationLine>> checks = kCodeChecks;
        checks.insert(checks.end(), kTextChecks.begin(), kTextChecks.end());
        return FieldCaption<RelationLine>(fieldNumber, kRelationFields, checks, *this);
    }

private:
    RelationImport::Objects& o_;
    bool deleted_ = false;
};

}  // namespace

namespace {

// The editions whose host sends its recipes as a matrix.
bool matrixEdition()
{
    const std::string& edition = frame::program().EditionKey;
    // Both editions need the conversion, but ConvertRelationMatrix reads their files differently:
    // HX7000 as a cross table, the other by its column captions.
    return edition == "HX7000" || edition == "BWRE";
}

// Full-width ASCII and the ideographic space as their half-width forms.
std::string halfWidth(const std::string& text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // Reads the bytes as unsigned, since a plain char may be signed and would spoil the masks
        // and shifts.
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
        // A lead byte of the form 1110xxxx begins a three-byte character; the size test keeps the
        // two bytes after it inside the text.
        if (at + 2 < text.size() && (b(0) & 0xF0) == 0xE0) {
            const unsigned cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                // The full-width block lies in ASCII order, so one shift serves it: Ａ is FF21, and
                // FF21 - FF01 + 21 gives 41, the letter A.
                out += static_cast<char>(cp - 0xFF01 + 0x21);
                at += 3;
                continue;
            }
            if (cp == 0x3000) {
                out += ' ';
                at += 3;
                continue;
            }
        }
        // Other characters pass through byte by byte; their continuation bytes never look like a
        // three-byte lead, so they arrive unchanged.
        out += text[at++];
    }
    return out;
}

// What a matrix header's column holds on the data lines (BWRE).
enum class MatrixColumn { None, Product, Quantity, Material };

MatrixColumn columnRole(const std::string& caption)
{
    // The caption need only contain the word, and the first match decides when it contains
    // several.
    if (caption.find("品番") != std::string::npos) return MatrixColumn::Product;
    if (caption.find("使用量") != std::string::npos) return MatrixColumn::Quantity;
    if (caption.find("原材料コード") != std::string::npos) return MatrixColumn::Material;
    return MatrixColumn::None;
}

// The recipe lines of one matrix: product, material and quantity each.
struct MatrixLines {
    std::vector<std::array<std::string, 3>> lines;
    std::string failure;  // what stopped the conversion, with its line
};

std::string matrixLineText(std::size_t lineNo)
{
    return "配合表ファイルの" + std::to_string(lineNo) + "行目";
}

// Reads a cross table: materials along the top, products down the left, quantities where they
// meet. With the header x, 1, 2 and the row P1, 5, blank, one line results: P1, material 1 padded
// to width 3, quantity 5. The caller must pass at least the header row.
MatrixLines convertCrossTable(const std::vector<FieldArray>& rows)
{
    MatrixLines m;
    std::vector<std::string> materials;
    for (std::size_t j = 1; j < rows[0].size(); ++j) materials.push_back(values::ZeroPadCode(halfWidth(rows[0][j]), 3));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const FieldArray& cells = rows[i];
        // A cell beyond the header would have no entry in materials, so the conversion stops; a
        // shorter row is accepted and gives fewer lines. The index i counts from 0, hence i + 1 in
        // the message.
        if (cells.size() > rows[0].size()) {
            m.failure = matrixLineText(i + 1) + "の項目が見出し行より多くなっています";
            return m;
        }
        for (std::size_t j = 1; j < cells.size(); ++j)
            if (!cells[j].empty()) m.lines.push_back({cells[0], materials[j - 1], cells[j]});
    }
    return m;
}

// Reads columns by the role their caption gives them, from left to right, and writes a line at
// each filled material cell. The first column is skipped. With product, quantity and two material
// columns, the row P1, 5, M1, M2 gives P1 M1 5 and P1 M2 5.
MatrixLines convertCaptionedColumns(const std::vector<FieldArray>& rows)
{
    MatrixLines m;
    std::vector<MatrixColumn> roles;
    for (std::size_t j = 1; j < rows[0].size(); ++j) roles.push_back(columnRole(rows[0][j]));
    // A product or quantity right of a material column serves the next
    // line: neither is forgotten between lines.
    std::string product, quantity;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const FieldArray& cells = rows[i];
        for (std::size_t j = 1; j <= roles.size(); ++j) {
            const MatrixColumn role = roles[j - 1];
            if (role == MatrixColumn::None) continue;
            // A row may end early as long as the missing columns have no role.
            if (j >= cells.size()) {
                m.failure = matrixLineText(i + 1) + "の" + std::to_string(j + 1) + "列目がありません";
                return m;
            }
            const std::string& cell = cells[j];
            // A blank cell overwrites the value too, so the materials that follow it give no line
            // until a filled one is met.
            if (role == MatrixColumn::Product) product = cell;
            if (role == MatrixColumn::Quantity) quantity = cell;
            if (role == MatrixColumn::Material && !cell.empty() && !product.empty() && !quantity.empty())
                m.lines.push_back({product, cell, quantity});
        }
    }
    return m;
}

}  // namespace

// Returns the path of the work file, or an empty string once the failure has been reported. The
// path is the same for each matrix and the file is overwritten, so one result must be read before
// the next matrix is converted.
std::string ConvertRelationMatrix(const std::string& matrixPath)
{
    const std::string work = frame::program().paths.tmp + "Relation.tmp";
    auto fail = [](const std::string& what) {
        frame::ReportFailure(0, "ConvertRelationMatrix", what + "。配合表ファイルを直してから受信してください", true);
        return std::string();
    };
    std::ifstream in(matrixPath, std::ios::binary);
    if (!in) return fail("配合表ファイル[" + matrixPath + "]を開けません");
    std::vector<FieldArray> rows;
    std::size_t lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // The file is read in binary, so the carriage return of a CRLF ending is still there and
        // would stick to the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A blank line ends the conversion rather than being skipped, which also keeps row numbers
        // equal to the file's line numbers in later messages.
        if (line.empty()) return fail(matrixLineText(lineNo) + "が空白です");
        rows.push_back(ReadALineFromCSV(line, true));
    }
    // Both converters read rows[0] without a test and rely on this one.
    if (rows.empty()) return fail("配合表ファイル[" + matrixPath + "]に見出し行がありません");
    const MatrixLines m =
        frame::program().EditionKey == "HX7000" ? convertCrossTable(rows) : convertCaptionedColumns(rows);
    if (!m.failure.empty()) return fail(m.failure);
    std::ostringstream text;
    if (frame::program().settings.text("SYSTEM", "SKIPSET") == "1") text << "製品コード,原料コード,数量\r\n";
    for (const auto& [product, material, quantity] : m.lines)
        text << product << ',' << material << ',' << quantity << "\r\n";
    std::ofstream out(work, std::ios::binary | std::ios::trunc);
    out << platform::text::cp932(text.str());
    // Closing flushes the buffer, so the test after it covers opening, writing and the final flush
    // at once.
    out.close();
    if (!out) return fail("作業ファイル[" + work + "]を書き込めません");
    return work;
}

RelationImport::RelationImport() = default;
RelationImport::~RelationImport() = default;

bool RelationImport::RelationGet()
{
    if (!objects_) objects_ = std::make_unique<Objects>();
    RelationStep step(*objects_, display_);
    ImportFileConverter convert;
    if (matrixEdition())
        convert = [](const std::string& file) -> std::optional<std::string> {
            std::string work = ConvertRelationMatrix(file);
            // The empty path becomes an empty optional, which tells the runner that this file has
            // no converted form.
            if (work.empty()) return std::nullopt;
            return work;
        };
    const SeveralFilesRun run = RunHostFiles(HostImportFileOf(ImportKind::Relation), step, counts_, convert);
    // Files without a recipe line still replace the recipes, once read.
    if (run.filesRead > 0 && !run.stopped && step.deletionLeft()) objects_->relation.DelAllData();
    return run.listed && !run.stopped;
}

}  // namespace hostimport
