// libFuzzer target over the format document: open any bytes, then run the
// operations that read records from the file (upgrades during open, data
// lengths, renumbering on insert, delete and move, turning, the checks
// before a save). Nothing may read outside a record or the data area.
#include "labelformat/format_document.h"

namespace {

using namespace labelformat;

struct Silent : FormatMessages {
    void error(std::uint16_t, const std::string&) override {}
    int confirm(std::uint16_t, const std::string&, int) override { return 6; }
    bool password(const std::string&, const std::string&) override { return true; }
    std::string text(std::uint16_t) override { return "%d %s"; }
    std::string specialString(int n) override { return n == 11 ? "IN" : ""; }
};

struct Conditions : PrintConditionSource {
    PrintConditionBytes load() override { return {}; }
    bool plugInOffers(std::uint16_t) override { return false; }
    bool offersItem21(std::uint16_t) override { return false; }
    bool offersItem22(std::uint16_t) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Silent messages;
    static Conditions conditions;
    static FormatObserver observer;
    FormatDocument doc(messages, conditions, observer);
    if (doc.openBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.fmt") != 0) return 0;
    doc.UpdateDataLengthsFnV();
    doc.CheckRepeatRangesFnBL();
    doc.CheckInputPromptsFnBL();
    doc.CheckBarcodePositionsFnBL();
    doc.RotateFormatFnV(1);
    if (doc.count() > 1) doc.moveObject(doc.count() - 1, 0);
    doc.InsertObjectEntryFnSW(0);
    doc.DuplicateObjectFnSW(0, doc.count() - 1);
    while (doc.count() > 0) doc.DeleteObjectFnSW(0, true);
    return 0;
}
