/*
 * Cuts message text into pieces, examines a log file's opening line and writes bytes out, keeping
 * no state between calls.
 */
#include "log_files.h"

#include "platform/text.h"

namespace wmslog {

std::vector<std::string_view> pieces(std::string_view text, int pieceBytes)
{
    return platform::text::splitBytes(text, pieceBytes < 1 ? 1 : static_cast<std::size_t>(pieceBytes));
}

bool firstLineHasDate(std::FILE* file, std::string_view date, std::size_t readLimit)
{
    // One byte more than readLimit, because fgets reserves the last one for its terminator.
    std::string first(readLimit + 1, '\0');
    if (std::fseek(file, 0, SEEK_SET) != 0 || !std::fgets(first.data(), static_cast<int>(first.size()), file))
        return false;
    first.resize(first.find('\0'));
    return first.size() >= date.size() && first.compare(0, date.size(), date) == 0;
}

bool writeAll(std::FILE* file, std::string_view bytes)
{
    // A short write counts as failure.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace wmslog
