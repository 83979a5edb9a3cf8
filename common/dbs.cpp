// Opening DBS table files: the header and the column records, read field
// by field at their offsets.
#include "internal.h"

#include <unistd.h>
#include <cstring>

namespace yvlib {
namespace {

constexpr std::size_t kHeaderV3 = 2272, kHeaderOld = 360, kColumn = 656, kMaxColumns = 250;
constexpr std::size_t kColumnCount = 92;  // 16-bit, little-endian
// The font record sits in the table-name area (448 to 2271) so that its
// character-set byte (offset 23 of the record) is header byte 2122, where
// the print engine reads it: 2122 - 23 = 2099, and 2099 + 60 < 2272.
constexpr std::size_t kFontAt = 2122 - offsetof(YvLogFont, charSet);
static_assert(kFontAt + sizeof(YvLogFont) <= kHeaderV3);

std::uint16_t u16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool readExactly(int fd, void* buffer, std::size_t n)
{
    auto* p = static_cast<unsigned char*>(buffer);
    for (std::size_t done = 0; done < n;) {
        ssize_t got = ::read(fd, p + done, n - done);
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

YvHFILE LoadDbsInfoFnHF(const char* path, void* header, int mode)
{
    if (!header) return -1;
    YvHFILE fd = OpenFileFnHF(path, mode == 2 ? 2 : 0);
    if (fd < 0) return -1;
    auto* h = static_cast<unsigned char*>(header);
    std::memset(h, 0, kHeaderV3);
    bool ok = readExactly(fd, h, 2) && h[0] == 'D' && h[1] >= '1' && h[1] <= '3';
    std::size_t size = ok && h[1] == '3' ? kHeaderV3 : kHeaderOld;
    ok = ok && readExactly(fd, h + 2, size - 2) && u16(h + kColumnCount) <= kMaxColumns;
    if (!ok) {
        // Not a DBS file, or one cut short: nothing of it is used.
        ::close(fd);
        std::memset(h, 0, kHeaderV3);
        return -1;
    }
    return fd;
}

void LoadDbsListFnV(YvHANDLE file, const void* header, void* columns)
{
    if (!header || !columns || file < 0) return;
    std::size_t count = u16(static_cast<const unsigned char*>(header) + kColumnCount);
    if (count > kMaxColumns) return;
    if (!readExactly(static_cast<int>(file), columns, count * kColumn)) std::memset(columns, 0, count * kColumn);
}

void SetDBSFontFnV(const YvLogFont* font, void* header)
{
    if (!font || !header) return;
    std::memcpy(static_cast<unsigned char*>(header) + kFontAt, font, sizeof *font);
}

}  // extern "C"
