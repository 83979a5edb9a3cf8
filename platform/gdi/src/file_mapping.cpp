// File mappings and the DIB sections whose rows live in them.
#include "internal.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

namespace platform::gdi {

// Owns its descriptor. The size is the limit that sections are checked against.
struct FileMapping {
    int fd = -1;
    std::size_t size = 0;
};

HFILEMAPPING createFileMapping(int fd, std::size_t size)
{
    if (fd < 0 || size == 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // The file is grown to the mapping's size but not shrunk, because touching a mapped page
    // wholly past the end of a file raises SIGBUS.
    if (static_cast<std::uint64_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
    // A duplicate, so the caller may close its own descriptor while the mapping lives on.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return nullptr;
    return new FileMapping{own, size};
}

// Sections already made stay usable: a mapped view does not depend on the descriptor it was made
// from.
bool closeFileMapping(HFILEMAPPING mapping)
{
    if (!mapping) return false;
    ::close(mapping->fd);
    delete mapping;
    return true;
}

HBITMAP createDIBSection(HDC dc, const BitmapInfo& info, unsigned usage, void** bits, HFILEMAPPING mapping,
                         std::size_t offset)
{
    if (!mapping) return createDIBSection(dc, info, usage, bits);
    const BitmapInfoHeader& h = info.header;
    if (!sectionHeaderAccepted(h, usage) || !supportedDepth(h.bitCount) || offset % 4 != 0) return nullptr;
    const std::size_t bytes = dibImageBytes(h);
    // Written as a subtraction because offset + bytes could wrap around.
    if (bytes == 0 || offset > mapping->size || bytes > mapping->size - offset) return nullptr;
    // A view starts on a page; the rows start offset bytes into the file.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // With 4096-byte pages an offset of 5000 gives a lead of 904, and the view starts at 4096.
    const std::size_t lead = offset % page;
    void* view = ::mmap(nullptr, lead + bytes, PROT_READ | PROT_WRITE, MAP_SHARED, mapping->fd,
                        static_cast<off_t>(offset - lead));
    if (view == MAP_FAILED) return nullptr;
    // Unmaps the view on the early return below; later the bitmap holds it.
    std::shared_ptr<void> held(view, [length = lead + bytes](void* v) { ::munmap(v, length); });
    auto b = viewBitmap(info, static_cast<std::uint8_t*>(view) + lead);
    if (!b) return nullptr;
    b->mappedView = std::move(held);
    if (bits) *bits = static_cast<std::uint8_t*>(view) + lead;
    return b.release();
}

}  // namespace platform::gdi
