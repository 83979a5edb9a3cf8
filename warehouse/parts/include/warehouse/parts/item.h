// The parts record (t_item): the part itself, the lists and code lists the
// screens show, the proposals for new codes and storage-device numbers,
// the delete that takes everything of a code with it, and the default
// locations (the cells a part may keep).
#pragma once

#include "warehouse/records/record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace parts {

class Cls_Item : public records::RecordBase {
public:
    Cls_Item();

    std::string Code;
    std::string itemtype;
    std::string Name;
    std::string Class_Code;
    std::string Dept_Code;
    std::string Price;
    std::string Unit_Code;
    std::string CaseUnit_Code;
    std::string Content;
    std::string Weight;
    std::string Tare;
    std::string Scaleno;
    std::string Length;
    std::string Height;
    std::string Width;
    std::string Supply_Code;
    std::string CheckFlag;
    std::string memo1;
    std::string Memo2;
    std::string Memo3;
    std::string Memo4;
    std::string Memo5;
    std::string TrackFlag;
    std::string Period;
    std::string baseLine;
    std::string DeleteFlag;  // on input the host file's delete code: "2" deletes
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    std::string QM740;
    std::string PicPath;
    std::string PicPath2;
    std::string PicType;
    std::int16_t Standby_Stock = 0;

    // The highest storage-device number in use, taken as a number, plus 1.
    std::int32_t GetMaxQM740No();
    // The active parts, filtered and sorted (SortCode 0 to 5), in 38 columns
    // into the result file: the count; -1 for an unknown SortCode.
    std::int32_t GetDatList(bool Standby_Stock, const std::string& tP, const std::string& Clscode,
                            const std::string& Icode1, const std::string& Icode2, const std::string& Iname,
                            const std::string& DepCode, const std::string& SupCode, std::int16_t SortCode);
    // The list's filters as GetDatList takes them, each applied when given.
    struct ListFilters {
        std::string tP, Clscode, Icode1, Icode2, Iname, DepCode, SupCode;
    };
    static constexpr int kListColumns = 38;
    // One page of the list (pageRows rows from row (page - 1) * pageRows + 1)
    // into the result file: the page's rows, with the rows of the whole list
    // in allRows; -1 for a failed query or an unknown SortCode. Pages hold
    // the same rows however ties fall: every order ends with the key.
    std::int32_t GetDatListPage(const ListFilters& filters, std::int16_t SortCode, std::int32_t page,
                                std::int32_t pageRows, std::int32_t& allRows);
    // The rows of the whole list, or -1.
    std::int32_t CountDatList(const ListFilters& filters);
    // One combo's code list into the result file; -1 for an index without one.
    std::int32_t InitCBData(std::int32_t ComBoxName);
    // 1 added; -1 the part exists, the warehouse is unknown, a value does not
    // fit or the insert failed; -2 the code is used by another part or good.
    std::int32_t AddNew(bool ShowMsg, bool AddToTotal);
    // Why the last AddNew refused (None after an add that was written).
    enum class AddRefusal { None, PartExists, UnknownWarehouse, CodeUsedElsewhere, NotANumber, TooWide, Failed };
    AddRefusal lastAddRefusal() const { return addRefusal_; }
    // The host import's change: an empty field keeps its column.
    std::int32_t Update();
    // The edit dialog's change: every field as given, so that a cleared
    // memo, class or supplier is stored cleared (an empty number as 0).
    std::int32_t updateAsGiven();
    // The part (code and type) and everything that refers to it, as one:
    // 1, or -1 with the delete box and nothing deleted.
    std::int32_t Delete();
    std::int32_t GetStockInfo(bool flag, bool first);
    std::int32_t GetDestCell(bool diffstockno, bool first);
    std::string GetMixNo(bool OPFLAG);
    std::string GetStockNo();
    // 1 when the part holds stock (or that cannot be told), -1 when not.
    std::int32_t ChkCell(std::int16_t usage);
    std::int32_t IsCellOccupied(std::int16_t mixflg);
    // -1 when another row carries the storage-device number; 1 otherwise
    // (an empty number is nobody's).
    std::int32_t ChkQm740();
    // The same, where the part's own row (code and type) holds it freely:
    // -1 only when a row of another code or type carries the number.
    std::int32_t ChkQm740OfOthers();
    std::string GetFirstRow();
    std::int32_t CheckCellNo();
    void AddToSupply();
    std::string GetStandbyStockAndCellNo(std::int16_t which);
    // The highest numeric code among the active parts plus 1.
    std::int32_t atoChck();
    std::int32_t GetSimpleList1(const std::string& cd, const std::string& cd1, const std::string& cd2);
    std::int32_t IsItemExist();
    std::int32_t IsItemNew();

    // What a file of many new parts is checked against, read once: every
    // part's code and type, and every code a part, a product or a
    // semi-finished product uses. Nothing when the look-up failed.
    struct KnownCodes {
        std::set<std::pair<std::string, std::string>> parts;
        std::set<std::string> codes;
    };
    std::optional<KnownCodes> ReadKnownCodes();
    // AddNew of a part whose code no row uses yet and whose warehouse
    // exists (as the caller knows): its row is kept to be inserted with the
    // other parts held, by WriteHeldParts, instead of at once. False, with
    // nothing kept and nothing told, when AddNew alone can tell (the
    // warehouse is left to the first parts warehouse, a value is refused).
    bool HoldNew();
    // The held parts' rows, in a few statements: false when they were not
    // written (the caller's transaction then undoes them). Nothing stays
    // held either way.
    bool WriteHeldParts();
    void DropHeldParts();

private:
    struct Rules {
        int cellFlag, mixFlag;
    };
    bool rulesOf(Rules& rules);
    records::Filters listFilters(const ListFilters& filters) const;
    std::int32_t candidateCells(const std::string& condition, const frame::SqlParams& params, bool excludePresent,
                                bool first);
    std::int32_t addChecked();
    void prepareAdd();
    frame::SqlParams insertValues() const;
    bool numbersAreNumbers(bool skipEmpty, bool quiet = false) const;
    std::array<records::ColumnText, 19> texts() const;
    bool textsFit(const char* operation) const;
    bool textsFitQuietly() const;
    std::int32_t updateColumns(bool skipEmpty);
    std::int32_t deleteInZore();
    std::int32_t refuseAdd(AddRefusal why, std::int32_t result);

    AddRefusal addRefusal_ = AddRefusal::None;
    std::vector<frame::SqlParams> held_;
};

// The parts list's statement as GetDatList runs it with no filter, in the
// current dialect (for comparing the databases' own tools on it).
std::string PartsListStatement();

}  // namespace parts
