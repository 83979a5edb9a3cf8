/*
 * Assembles the complete BMP file in one zero-filled buffer, headers first and pixels after, and
 * only then opens the path, so a refused picture leaves an existing file untouched.
 */
#include "gif_bmp.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace imaging::gif {

std::int16_t WriteGifBmpFnSW(const char* path, const Picture& picture)
{
    if (!path || !acceptableSize(picture.width, picture.height)) return -1;
    // Within kMaxPixels, 4 x pixels + 58 stays well inside the 32-bit size
    // fields; checked all the same, since the fields cannot say more.
    const std::uint64_t imageSize = std::uint64_t{4} * picture.width * picture.height;
    if (imageSize > std::numeric_limits<std::uint32_t>::max() - kBmpPixelOffset) return -1;

    std::vector<std::uint8_t> file(kBmpPixelOffset + imageSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    storeLe32(&file[2], static_cast<std::uint32_t>(file.size()));
    storeLe32(&file[10], kBmpPixelOffset);
    storeInfoHeader(&file[14], picture.width, picture.height, 32, static_cast<std::uint32_t>(imageSize));
    std::uint8_t* out = file.data() + kBmpPixelOffset;
    // Testing r before the decrement lets the unsigned counter end after row 0: a height of 2
    // takes rows 1 and 0.
    for (std::uint32_t r = picture.height; r-- > 0;) {
        const std::uint8_t* row = picture.bgr.data() + std::size_t{r} * picture.width * 3;
        for (std::uint32_t x = 0; x < picture.width; ++x, out += 4) std::memcpy(out, row + 3 * x, 3);
    }

    std::FILE* f = std::fopen(path, "wb");
    if (!f) return -1;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose runs whatever fwrite gave: it flushes what is still buffered, so a write error may
    // show only here.
    if (std::fclose(f) != 0 || !written) {
        std::remove(path);
        return -1;
    }
    return 0;
}

}  // namespace imaging::gif
