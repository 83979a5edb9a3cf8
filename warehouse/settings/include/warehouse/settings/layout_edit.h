// The layout editor's work on one interface file kind, free of widgets:
// the fields of the kind with their width annotations, the chosen fields
// with their widths in file order, the record format, and the save of the
// kind's [SET] and [CSV_COL] keys. The screen shows what this holds and
// hands over the user's selections.
#pragma once

#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/settings.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace settings {

// What each editor window differs in, one row per kind of kExchangeKinds.
struct LayoutMode {
    const exchange::ExchangeKind* kind;
    const char* title;     // the window caption; "" takes the menu caption
    bool articleWord;      // the configured ITEMNAME goes before the title
    const char* required;  // standard captions that stay chosen, joined by "|"
    bool writesCatalogue;  // [SET] SBYTE<n> written at a fixed-width save
};
const LayoutMode* LayoutModeOf(int mode);
// Whether a window number has a layout to edit.
bool LayoutModeBuilt(std::int16_t mode);
const std::vector<LayoutMode>& LayoutModes();

// The stored or current state the change mark compares.
struct LayoutState {
    std::string format;     // "0", "1" or "2"
    std::string columns;    // chosen field numbers joined by ","
    std::string catalogue;  // [SET] SBYTE<n>
    std::string widths;     // chosen widths joined by ","
};
// True when anything differs (each text trimmed).
bool IsLayoutChanged(const LayoutState& stored, const LayoutState& current);

struct AvailableField {
    std::string caption;  // as the window shows it (the plant's words)
    std::string width;    // the catalogue's width; empty: no annotation
    int index = 0;        // field number minus 1
    // "部品コード[10B]" in the fixed formats, the caption alone in CSV.
    std::string text(bool annotated) const;
};

struct ChosenField {
    std::string caption;
    std::string width;  // bytes, without "B"; empty: none
    int index = 0;
};

class LayoutEdit {
public:
    // The kind's keys as they stand in KSB.ini now.
    static LayoutEdit load(const LayoutMode& mode);

    const LayoutMode& mode() const { return *mode_; }
    const std::vector<AvailableField>& available() const { return available_; }
    const std::vector<ChosenField>& chosen() const { return chosen_; }
    const std::string& format() const { return current_.format; }
    bool fixed() const { return current_.format == "1" || current_.format == "2"; }
    // The caption a chosen row shows: the parts master kind numbers them.
    std::string shownCaption(std::size_t row) const;
    LayoutState current() const;
    bool changed() const { return IsLayoutChanged(stored_, current()); }

    // Adds the selected fields in list order, skipping the part type
    // field and fields already chosen (【スキップ】 may be chosen again).
    void add(const std::vector<int>& availableIndexes);
    // Removes the selected rows except required ones; the warning naming
    // those, or empty.
    std::string remove(const std::set<std::size_t>& rows);
    // Moves the selected rows one place; the rows selected afterwards.
    std::set<std::size_t> moveUp(const std::set<std::size_t>& rows);
    std::set<std::size_t> moveDown(const std::set<std::size_t>& rows);
    void setWidth(std::size_t row, const std::string& text);
    // Another record format: CSV drops the widths, fixed with commas gives
    // every chosen field its catalogue width, fixed without separators
    // loads the stored fields and widths again.
    void setFormat(const std::string& format);

    // Writes the kind's keys; the refusal's text, or nothing when saved.
    std::optional<std::string> save();

private:
    void fillAvailable();
    void loadChosen();
    std::string catalogueOfAnnotations() const;

    const LayoutMode* mode_ = nullptr;
    LayoutState stored_;
    LayoutState current_;
    std::vector<AvailableField> available_;
    std::vector<std::string> catalogue_;  // the width catalogue as the window read it
    std::vector<ChosenField> chosen_;
    int typeFieldIndex_ = -1;
};

}  // namespace settings
