#include "decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace rz74::testing {

std::string decoded(const std::string& tool, const printengine::protocols::rz74::LabelImage& im,
                    const std::filesystem::path& dir, int fromRow, int toRow, const std::string& formats)
{
    const std::filesystem::path pbm = dir / "label.pbm", png = dir / "label.png";
    const int first = std::clamp(fromRow, 0, im.height);
    const int end = toRow < 0 ? im.height : std::clamp(toRow, first, im.height);
    {
        std::ofstream out(pbm, std::ios::binary);
        out << "P4\n" << im.width << ' ' << end - first << '\n';
        const std::size_t used = std::size_t(im.width + 7) / 8;
        // A set bit of the label is paper, of the file ink.
        for (int y = first; y < end; ++y)
            for (std::size_t i = 0; i < used; ++i) out << char(~im.bits[std::size_t(y) * im.rowBytes + i]);
    }
    // Cut to what is printed: on the whole width of a fine head ZXingReader
    // trips over a Code 128 it finds on many lines at once.
    const std::string convert =
        "convert " + pbm.string() + " -trim +repage -bordercolor white -border 20 " + png.string();
    if (std::system(convert.c_str()) != 0) return "convert failed";
    const std::string command =
        tool == "zbarimg" ? "zbarimg -q --raw " + png.string() : "ZXingReader -format " + formats + " " + png.string();
    std::string out;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

void expectReadable(const printengine::protocols::rz74::LabelImage& im, const std::filesystem::path& dir,
                    std::initializer_list<const char*> texts)
{
    for (const char* tool : {"zbarimg", "ZXingReader"}) {
        const std::string out = decoded(tool, im, dir);
        for (const char* t : texts) EXPECT_NE(out.find(t), std::string::npos) << tool << " misses " << t << ": " << out;
    }
}

}  // namespace rz74::testing
