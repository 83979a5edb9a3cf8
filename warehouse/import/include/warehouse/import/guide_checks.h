// The checks of one received instruction line before it is written: the
// item-code correction of the edition ZORE, the goods-in and goods-out
// location steps (default location, compatible warehouses, cell and mix
// slot), the width and form rules of CheckGuideRecord and the master
// check. A step answers an empty text to let the record go on, else the
// refusal, which the import puts after the record's line tag.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace exchange {
class Cls_GetData;
}
namespace stores {
class Cls_Stock;
}
namespace goodsin {
class Cls_Input;
}

namespace hostimport {

// True in the edition YQ, whose lines carry four more memos.
bool yqEdition();

// 1 goods-in, 2 goods-out (a mixing demand line is goods-out).
enum GuideKind : std::int16_t { kGuideIn = 1, kGuideOut = 2 };

// The captions the texts name fields by, as the plant configured them.
struct GuideCaptions {
    std::string orderNo, itemCode, itemType;
    std::string lot, supplier, destination, period;
    std::string inMemo[4], outMemo[4];
    static GuideCaptions fromSettings();
};

class GuideChecks {
public:
    GuideChecks(exchange::Cls_GetData& record, stores::Cls_Stock& stock, goodsin::Cls_Input& input,
                GuideCaptions captions);

    // Every failing rule's text in rule order, each followed by "；". A
    // quantity or line number that passes is written back in the plain
    // digits the database takes ("1.5e2" becomes "150").
    std::string CheckGuideRecord(std::int16_t kind);
    // The word the texts name a field of the record by, for a record of
    // the kind.
    std::string FieldLabel(std::string exchange::Cls_GetData::*field, std::int16_t kind) const;
    // Edition ZORE, goods-in: an item code beginning "00000" loses it.
    void CorrectItemCode();
    // Goods-in, parts files only: supplier and default location from the
    // parts master, the given location checked.
    std::string InLocationStep();
    // Goods-out, parts (0) or products (1): the default location, and the
    // mix slot of the cell.
    std::string OutLocationStep(std::int16_t dataType);
    std::string MasterCheck(std::int16_t dataType);
    // The order number (and a goods-out line's destination) later name the
    // result labels' trigger files: a code that could name no plain file
    // there (a path separator, "..", a control character) is refused now,
    // while the office still sees it in the error list.
    std::string FileNameCheck(std::int16_t kind) const;
    // Empties the record's fields that every line sets afresh.
    void ClearGuideRecord();
    // Forgets the master answers of the last run: within a run each part's
    // and warehouse's answers are read once.
    void StartRun();
    // While set, a check that would ask the database for what this run has
    // not read yet throws NotRemembered instead: a line checked so runs no
    // statement.
    struct NotRemembered {};
    void setRememberedOnly(bool on) { rememberedOnly_ = on; }

private:
    std::string codeTag() const;
    std::string noStockText(bool goodsOut) const;
    bool zore() const;
    std::string supplyOf();
    std::string stockOf(std::int16_t dataType);
    std::string stockType();
    std::int32_t freeLocation();
    bool compatible(const std::string& a, const std::string& b);
    std::int32_t mixNo(std::int16_t dataType);
    bool itemExists(std::int16_t dataType);

    struct Memo {
        std::map<std::string, std::string> supply, location, stockType;
        std::map<std::string, std::int32_t> freeLocation, mixNo;
        std::map<std::string, bool> compatible, item;
    } memo_;
    bool rememberedOnly_ = false;

    exchange::Cls_GetData& r_;
    stores::Cls_Stock& stock_;
    goodsin::Cls_Input& input_;
    GuideCaptions captions_;
};

}  // namespace hostimport
