// The undo history and the designer's own object clipboard, in one
// temporary file of the common library's private temporary folder: four
// slots that each hold a whole copy of the document (a ring of three steps
// of undo and redo), and behind them the copied objects. The same part
// pastes a bitmap as a new embedded image object.
#pragma once

#include "designer/workspace.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace designer {

class UndoRing {
public:
    static constexpr std::size_t kSlots = 4;
    // Row, header, the largest table and data area, one byte per row.
    static constexpr std::size_t kSlotBytes = 2 + labelformat::kHeaderBytes +
                                              labelformat::kMaxObjects * labelformat::kEntryBytes +
                                              labelformat::kMaxDataSize + (labelformat::kMaxObjects + 1);
    static constexpr std::size_t kClipboardAt = kSlots * kSlotBytes;
    static_assert(kSlotBytes == 149082 && kClipboardAt == 596328);
    // The largest packed DIB an image paste takes (a 4000 x 4000 picture
    // of 32 bits): a bitmap beyond it is refused, not written.
    static constexpr std::size_t kMostImageBytes = 64u << 20;

    UndoRing(Workspace& w, labelformat::FormatMessages& messages);
    ~UndoRing();
    UndoRing(const UndoRing&) = delete;
    UndoRing& operator=(const UndoRing&) = delete;

    int CreateUndoFileFnSW();
    void ResetUndoFnV();
    void PushUndoFnV();
    void UndoRedoFnV(bool undo);
    void CopyObjectsFnV();
    void CutObjectsFnV();
    void PasteObjectsFnV();
    // The bitmap of the clipboard as a packed DIB (info header, colour
    // table, rows). -1 after a message.
    int pasteImage(std::string_view packedDib);
    void DeleteTempFilesFnV();

    bool canUndo() const { return fd_ >= 0 && d_ < 3 && p_ >= d_ + 2; }
    bool canRedo() const { return fd_ >= 0 && d_ > 0; }
    bool canPaste() const { return fd_ >= 0 && copied_; }
    std::uint16_t pushed() const { return p_; }
    std::uint16_t undone() const { return d_; }
    const std::filesystem::path& path() const { return path_; }

private:
    bool writeAt(std::size_t at, std::string_view bytes);
    bool readAt(std::size_t at, char* out, std::size_t size);
    std::string newImagePath();

    Workspace& w_;
    labelformat::FormatMessages& messages_;
    int fd_ = -1;
    std::filesystem::path path_;
    std::uint16_t p_ = 0, d_ = 0;
    bool copied_ = false;
};

}  // namespace designer
