// The print engine, opened by name from the program's folder when the
// program first needs it (the engine and the libraries it brings cost a
// start-up that does not print). The program runs without it; printing
// then fails where it is tried.
// Every entry is resolved once, at opening, with the type the engine's own
// header gives it, so no caller restates a signature.
#pragma once

#include "printengine/yvbprdll.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace frame {

// The engine's exports that the program binds.
#define FRAME_PRINT_ENGINE_ENTRIES(X)                                                                            \
    X(YvOpenDezDll)                                                                                              \
    X(YvCloseDezDll)                                                                                             \
    X(YvSetFmtDbs)                                                                                               \
    X(YvSetPrintMode)                                                                                            \
    X(YvGetPrintMode) X(YvSetPrintHeadData) X(YvSetPrintData) X(YvSetPrintFootData) X(YvSetPrintHstRepData)      \
        X(YvSetItemCounter) X(YvGetReturnData) X(YvGetReferredName) X(YvGetFormatSize) X(YvGetInsertLabelStruct) \
            X(YvForceDisp) X(YvPrintLabel) X(YvFeedLabel) X(YvCutLabel) X(YvPreviewLabel) X(YvGetDELImage)       \
                X(YvGetDELImageWithData) X(YvPrintLabelByBmp) X(YvGetDrawDC) X(YvGetPrintStatus) X(YvIsPrinting) \
                    X(YvShowDialog) X(YvSetParent) X(YvSetErrorMode) X(YvGetErrorMessage) X(YvGetVersion)

struct PrintEngineEntries {
#define FRAME_PRINT_ENGINE_ENTRY(name) decltype(&::name) name = nullptr;
    FRAME_PRINT_ENGINE_ENTRIES(FRAME_PRINT_ENGINE_ENTRY)
#undef FRAME_PRINT_ENGINE_ENTRY
};

class PrintEngine {
public:
    static constexpr const char* kLibraryName = "libYvBprdll.so";

    ~PrintEngine();
    // Loads the engine and calls its open entry once. False (and one "INFO"
    // line in the task log) when it is not there.
    bool open(const std::filesystem::path& programFolder);
    // Names the folder the engine is opened from at its first use: the
    // first call of any member below opens it, once, as open() does.
    void openOnFirstUse(const std::filesystem::path& programFolder);
    bool available() const { return opened() != nullptr; }
    // The engine's entries; all null while it is not open. An engine that
    // lacks one leaves it null and says so once in the task log.
    const PrintEngineEntries& entries() const
    {
        opened();
        return entries_;
    }
    // The calls of a print job, taking the program's UTF-8 text and
    // handing the engine CP932, as its formats expect. canPrint() tells
    // whether both are there; without them each call answers kNoEntry and
    // calls nothing.
    static constexpr std::int32_t kNoEntry = -1;
    bool canPrint() const { return entries().YvSetPrintData && entries_.YvPrintLabel; }
    // The head record of a list, split into the head part's fields.
    std::int32_t YvSetPrintHeadData(const std::string& record) const;
    // method 1 starts the job's data with this record, 0 adds one.
    std::int32_t YvSetPrintData(const std::string& record, std::int32_t method) const;
    // The foot record of a list, split into the foot part's fields.
    std::int32_t YvSetPrintFootData(const std::string& record) const;
    std::int32_t YvPrintLabel() const;

    // An entry point by its exported name; null when absent. For names the
    // header does not declare; the others are in entries().
    void* entry(const char* name) const;
    void close();

private:
    // The engine's handle, opened first when a folder waits for it.
    void* opened() const;
    // With no printer to take them the engine writes the labels as files
    // of its print folder; the first print that does so says where, once
    // an opening (a run of the program).
    void sayWhereLabelsWent() const;

    // Opening at first use changes what a const caller sees, as the
    // engine would have been there all along.
    mutable void* handle_ = nullptr;
    mutable PrintEngineEntries entries_;
    mutable std::filesystem::path pendingFolder_;
    // The engine's print folder and the files in it at the last look.
    std::filesystem::path labelFolder_;
    mutable std::set<std::filesystem::path> labelFiles_;
    mutable bool labelFolderTold_ = false;
};

PrintEngine& printEngine();

// What the first print whose labels went to the engine's print folder
// says of it.
std::string LabelFolderNote(const std::filesystem::path& folder);

}  // namespace frame
