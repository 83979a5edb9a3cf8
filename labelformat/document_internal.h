// What the document's source files share and nobody else sees.
#pragma once

#include "labelformat/fmt.h"
#include "labelformat/format_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace labelformat {

// Message numbers of the format files.
enum : std::uint16_t {
    kMsgImageMissing = 40004,
    kMsgDataTooLarge = 40013,
    kMsgReadFailed = 40015,
    kMsgWriteFailed = 40016,
    kMsgTooHigh = 40019,
    kMsgTooWide = 40020,
    kMsgTooManyObjects = 40021,
    kMsgTempFile = 40044,
    kMsgCannotOpen = 40047,
    kMsgOntoMember = 40059,
    kMsgOtherLinks = 40820,
    kMsgRepeatHoldsSubLabel = 40240,
    kMsgSameInputName = 40400,
    kMsgReservedInputName = 40401,
    kMsgExpressionTooLong = 40430,
    kMsgReservedConfirm = 40826,
    kMsgBarcodeNearTop = 40900,
    kMsgConfirmDelete = 50018,
    kMsgConfirmSameName = 50049,
    kTextNoColumns = 30111,
};
constexpr int kYes = 6;

// An expression of a computed value: the text at 148, in 250 bytes.
constexpr std::size_t kExpressionAt = 148;
constexpr std::size_t kExpressionArea = 250;
constexpr std::size_t kExpressionModeAt = 74;

std::string fillIn(std::string format, const std::vector<std::string>& values);
bool writeAll(int fd, std::string_view bytes);
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// A path as the message boxes take it: CP932.
std::string shown(const std::filesystem::path& path);

// The checks before a save, on any copy of a format.
bool checkRepeatRanges(FormatFile& f, FormatMessages& m);
bool checkInputPrompts(FormatFile& f, FormatMessages& m);
bool checkBarcodePositions(FormatFile& f, FormatMessages& m);

// Renumbering of one reference by the table of rules.
int renumbered(int r, int a, int b, int d, bool move);
// The expression with every "#n" renumbered; nullopt when it would not fit
// its field.
std::optional<std::string> renumberExpression(std::string_view text, int a, int b, int d, bool move);

}  // namespace labelformat
