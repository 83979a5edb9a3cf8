// What poppler's own tools make of a PDF file: its page count and page size
// (pdfinfo) and each page rendered to a 1-bit picture (pdftoppm), so that a
// test checks a written document with programs this project did not write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_pages {

// The output of a shell command; empty when it could not run.
inline std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

struct Info {
    int pages = 0;
    double widthPt = 0, heightPt = 0;  // of the first page
};

inline std::optional<Info> info(const std::filesystem::path& pdf)
{
    std::istringstream lines(run("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
    Info i;
    bool sized = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0) i.pages = std::stoi(line.substr(6));
        if (line.rfind("Page size:", 0) == 0) {
            std::istringstream words(line.substr(10));
            std::string x;
            sized = static_cast<bool>(words >> i.widthPt >> x >> i.heightPt);
        }
    }
    if (!sized) return std::nullopt;
    return i;
}

inline double mmOf(double points)
{
    return points / 72.0 * 25.4;
}

// One rendered page: true where the page is black.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> black;
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && black[std::size_t(y) * width + x];
    }
    // The smallest rectangle holding every black pixel inside the window
    // (left, top, right, bottom, exclusive ends); all -1 when none is.
    struct Box {
        int left = -1, top = -1, right = -1, bottom = -1;
    };
    Box inkIn(int left, int top, int right, int bottom) const
    {
        Box b;
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                if (!at(x, y)) continue;
                if (b.left < 0 || x < b.left) b.left = x;
                if (b.top < 0) b.top = y;
                if (x + 1 > b.right) b.right = x + 1;
                b.bottom = y + 1;
            }
        return b;
    }
    Box ink() const { return inkIn(0, 0, width, height); }
};

inline std::optional<Picture> readPbm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Picture p;
    if (!(in >> magic >> p.width >> p.height) || magic != "P4") return std::nullopt;
    in.get();
    const std::size_t rowBytes = (std::size_t(p.width) + 7) / 8;
    std::vector<char> row(rowBytes);
    p.black.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        if (!in.read(row.data(), std::streamsize(rowBytes))) return std::nullopt;
        for (int x = 0; x < p.width; ++x)
            p.black[std::size_t(y) * p.width + x] = (std::uint8_t(row[std::size_t(x) / 8]) >> (7 - x % 8)) & 1;
    }
    return p;
}

// Every page rendered at dpi dots per inch, in order.
inline std::vector<Picture> render(const std::filesystem::path& pdf, double dpi)
{
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    run("pdftoppm -mono -r " + std::to_string(dpi) + " " + quoted(pdf) + " " + quoted(stem) + " 2>/dev/null");
    std::vector<Picture> pages;
    for (int n = 1;; ++n) {
        std::optional<Picture> page;
        for (const char* format : {"%s-%d.pbm", "%s-%02d.pbm", "%s-%03d.pbm"}) {
            char name[1024];
            std::snprintf(name, sizeof name, format, stem.string().c_str(), n);
            if ((page = readPbm(name))) break;
        }
        if (!page) break;
        pages.push_back(std::move(*page));
    }
    return pages;
}

}  // namespace pdf_pages
