// The label format that the designer holds while the user edits it: the
// header, the object table and the data area, with the file path, the
// changed mark, the current row and the shown range. Every other part of the
// designer changes it through these operations; what they mean for the
// screens (canvas, object list, tool bar, zoom, undo ring, title) is said to
// a FormatObserver, and questions and messages go by number through the
// common library's message services (FormatMessages).
#pragma once

#include "labelformat/fmt.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace labelformat {

// Messages and questions by number. The default one shows the common
// library's boxes; the extra text is CP932, as the boxes take it.
class FormatMessages {
public:
    virtual ~FormatMessages() = default;
    virtual void error(std::uint16_t number, const std::string& extra = {});
    // 6 yes, 7 no, 2 cancel. style 0 yes/no, 1 yes/no/cancel.
    virtual int confirm(std::uint16_t number, const std::string& extra, int style = 0);
    // Asks for the format's password; true when the typed text equals it.
    virtual bool password(const std::string& expected, const std::string& path);
    // Text n of the resources (CP932), empty when missing.
    virtual std::string text(std::uint16_t number);
    // The reserved input names 11 to 13 (CP932).
    virtual std::string specialString(int number);
};

// What a new or opened format needs of the print engine: the print
// condition of the settings file and whether a plug-in offers a printer
// type. The engine binds these to its own routines.
class PrintConditionSource {
public:
    virtual ~PrintConditionSource() = default;
    // LoadPrintCondFnPV: the 20 bytes of section "Print Condition".
    virtual PrintConditionBytes load() = 0;
    // FindPrinterPlugInFnBL: a plug-in offers the type (types 256 and up).
    virtual bool plugInOffers(std::uint16_t printerType) = 0;
    // QueryCondItem21FnBL / QueryCondItem22FnBL.
    virtual bool offersItem21(std::uint16_t printerType) = 0;
    virtual bool offersItem22(std::uint16_t printerType) = 0;
};

// The screens' side of the document; here every call does nothing.
class FormatObserver {
public:
    virtual ~FormatObserver() = default;
    virtual void documentReplaced() {}               // new or open: canvas, list, tool bar, zoom
    virtual void objectsChanged() {}                 // an edit: redraw and refresh the list
    virtual void insertedAt(std::size_t /*row*/) {}  // an open dialog renumbers its edit record (renumberEditRefs)
    virtual void changedMark(bool /*changed*/) {}    // the save command's enabled state
    virtual void undoStep() {}                       // record one undo step
    virtual void undoReset() {}                      // empty the ring (open)
    virtual void conditionChanged(const PrintConditionBytes&) {}  // printer data, label size in dots
};

// Where a save writes its bytes; tests put a failing one in front.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool write(std::string_view bytes) = 0;
    virtual bool sync() = 0;
    virtual bool close() = 0;
};
using OutputWrapper = std::function<std::unique_ptr<OutputFile>(std::unique_ptr<OutputFile>)>;

// Checks a header just read from path: 1 when the file may be loaded, 0
// after its message.
int CheckFormatHeaderFnBL(const FmtHeader& header, const std::string& path, FormatMessages& messages);

// The references an open object dialog holds (its five combine numbers and
// its refer number) after an insert at row: those at row + 1 or above grow
// by one, at most to 999.
void renumberEditRefs(std::uint16_t* refs, std::size_t count, std::size_t row);

class FormatDocument {
public:
    FormatDocument(FormatMessages& messages, PrintConditionSource& conditions, FormatObserver& observer);
    ~FormatDocument();
    FormatDocument(const FormatDocument&) = delete;
    FormatDocument& operator=(const FormatDocument&) = delete;

    void NewFormatFnV();
    int OpenFormatFileFnSW(const std::filesystem::path& path);
    // The same over the bytes of a file already read (path names it in
    // messages).
    int openBytes(std::string_view bytes, const std::filesystem::path& path);
    // Loads a sub-label's format into the sub-format buffers.
    int LoadSubFormatFnSW(const std::filesystem::path& path);
    const FormatFile& subFormat() const { return sub_; }
    int SaveFormatFileFnSW(const std::filesystem::path& path);
    int InsertObjectEntryFnSW(std::size_t row);
    int DuplicateObjectFnSW(std::size_t row, std::size_t sourceRow);
    int DeleteObjectFnSW(std::size_t row, bool quiet);
    void FreeObjectRecordFnV(std::size_t row);
    void UpdateDataLengthsFnV();
    void UpdateObjectRangeFnV();
    // false (nothing changed) when an expression would outgrow its field.
    bool RenumberRefsFnV(int a, int b, int d, bool move);
    // Moves the object at row from to just before row to (to may be the
    // count), renumbering every reference; -1 after a message.
    int moveObject(std::size_t from, std::size_t to);
    void RotateFormatFnV(int quarterTurns);
    bool CheckRepeatRangesFnBL();
    bool CheckInputPromptsFnBL();
    bool CheckBarcodePositionsFnBL();
    int UpgradeCalloutRecordsFnUW();
    int UpgradeReferRecordsFnUW();
    void SetChangedFnV(bool changed);

    // Appends a record at the end of the data area for the object at row
    // and points its entry at it; refused with 40013 (nothing changed) when
    // the data area would pass 131072 bytes.
    int appendRecord(std::size_t row, std::string_view record);

    std::uint32_t GetDataPartOffsetFnDW(std::size_t row) const;
    // The first reference of the object at row and how many lie there.
    std::uint16_t GetObjectRefsFnUW(std::size_t row, std::uint32_t* at) const;

    const FmtHeader& header() const { return file_.header; }
    FmtHeader& header() { return file_.header; }
    const std::vector<FmtObjectEntry>& entries() const { return file_.entries; }
    std::vector<FmtObjectEntry>& entries() { return file_.entries; }
    const std::string& data() const { return file_.data; }
    std::string& data() { return file_.data; }
    std::size_t count() const { return file_.entries.size(); }
    Record record(std::size_t row);
    RecordView record(std::size_t row) const;

    const std::filesystem::path& path() const { return path_; }
    bool changed() const { return changed_; }
    std::size_t currentRow() const { return currentRow_; }
    void setCurrentRow(std::size_t row) { currentRow_ = row; }
    std::size_t shownFirst() const { return shownFirst_; }
    std::size_t shownEnd() const { return shownEnd_; }
    bool insertMode() const { return insertMode_; }
    void setInsertMode(bool on) { insertMode_ = on; }
    const PrintConditionBytes& condition() const { return condition_; }
    // The path an embedded image came with (its path area as the file
    // held it, up to its NUL), for the image whose record now names the
    // private file tempPath; empty for any other path.
    std::string embeddedName(const std::string& tempPath) const;

    // Stored paths (DBS files of callouts) are Windows paths; these say
    // what their drive and relative forms stand for.
    void setPathBase(const std::filesystem::path& root, const std::filesystem::path& base);
    // The seam in front of every save's output file.
    void setOutputWrapper(OutputWrapper wrapper) { wrapper_ = std::move(wrapper); }

private:
    struct Embedded;
    void replace(FormatFile file, const std::filesystem::path& path);
    bool extractImages(std::vector<std::string>& images);
    std::string referrers(std::size_t row) const;
    void removeRecord(std::uint32_t offset, std::uint32_t size);
    int deleteOne(std::size_t row, bool quiet, bool askSubLabel);
    bool writeTemp(const std::filesystem::path& target, const std::string& bytes, std::filesystem::path* temp);
    bool imageBlocks(std::string& out, std::string& data);
    void keepEngineCounters(const std::filesystem::path& path, FmtHeader& h) const;
    std::uint16_t lengthOf(int number) const;
    void updateLength(std::size_t row);
    std::filesystem::path localPath(const std::string& stored) const;
    std::string embeddedBytes(const std::string& tempPath, bool* known, std::string* storedArea) const;

    FormatMessages& messages_;
    PrintConditionSource& conditions_;
    FormatObserver& observer_;
    FormatFile file_;
    FormatFile sub_;
    std::filesystem::path path_;
    bool changed_ = false;
    std::size_t currentRow_ = 0;
    std::size_t shownFirst_ = 0, shownEnd_ = 0;
    bool insertMode_ = false;
    PrintConditionBytes condition_;
    // Images taken out of the opened file, by the path now in their record.
    std::map<std::string, Embedded> embedded_;
    std::int32_t openedCounters_[2] = {};
    std::filesystem::path root_, base_;
    OutputWrapper wrapper_;
};

}  // namespace labelformat
