// What the imports' database tests share: host files in CP932 made by
// iconv from the UTF-8 fixtures of tests/data/import, the settings file
// written from a base with later keys put over earlier ones, a folder for
// the host's files and the lines of a kind's error log.
#pragma once

#include "exchange_fixture.h"
#include "platform/text.h"
#include "record_fixture.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hostimport::importtest {

using Texts = std::vector<std::string>;

// A fixture of tests/data/import in CP932, its lines ended CR LF or LF.
inline std::string hostFile(const std::string& name, bool crlf)
{
    const std::string utf8 =
        platform::testing::readFile(platform::testing::sourceDir() / "tests" / "data" / "import" / name);
    std::string text = platform::testing::iconvProgram("UTF-8", "CP932", utf8);
    if (!crlf) return text;
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A plain picture of the size, as PNG bytes.
inline std::string pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The settings text with each section once, in the order of its last
// mention, and each key once, its last value in the place of its first.
inline std::string mergedSettings(const std::string& all)
{
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        if (line[0] == '[') {
            auto named = [&] {
                return std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == line; });
            };
            if (named() == sections.end()) sections.push_back({line, {}});
            std::rotate(named(), named() + 1, sections.end());
            continue;
        }
        if (sections.empty()) continue;
        const std::string key = line.substr(0, line.find('='));
        auto& keys = sections.back().second;
        auto k = std::find_if(keys.begin(), keys.end(), [&](const auto& kv) { return kv.first == key; });
        if (k == keys.end())
            keys.push_back({key, line});
        else
            k->second = line;
    }
    std::string text;
    for (const auto& [name, keys] : sections) {
        text += name + "\n";
        for (const auto& kv : keys) text += kv.second + "\n";
    }
    return text;
}

// Param: the dialect, or a tuple of the dialect and a case.
template <class Param>
class ImportDbTestOf : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (this->db_) std::filesystem::create_directories(host_);
    }
    void writeSettings(const std::string& all)
    {
        exchange::testing::writeSettings(this->root_, mergedSettings(all));
    }
    std::string file(const std::string& name) const { return (host_ / name).string(); }
    // The error log's texts after their time and category: an error's
    // ("ER") alone, a warning's ("WR") after "WR ", a file's start or end
    // ("INFO") after "INFO " when asked for, else left out.
    Texts errorLog(const std::string& name, bool withInfo = false) const
    {
        Texts texts;
        const std::string log = platform::text::utf8(platform::testing::readFile(this->root_.tmp() / name));
        for (std::size_t from = 0; from < log.size();) {
            const std::size_t end = log.find("\r\n", from);
            const std::string line = log.substr(from, end - from);
            const std::size_t tab = line.find('\t', 20);
            const std::string category = line.substr(19, tab == std::string::npos ? 1 : tab - 19 + 1);
            EXPECT_TRUE(category == "\tER\t" || category == "\tWR\t" || category == "\tINFO\t") << line;
            const std::string text = tab == std::string::npos ? line : line.substr(tab + 1);
            if (category == "\tWR\t") texts.push_back("WR " + text);
            else if (category == "\tINFO\t") {
                if (withInfo) texts.push_back("INFO " + text);
            } else
                texts.push_back(text);
            if (end == std::string::npos) break;
            from = end + 2;
        }
        return texts;
    }
    std::filesystem::path host_ = this->root_.path() / "host";
};
using ImportDbTest = ImportDbTestOf<records::testing::Dialect>;

}  // namespace hostimport::importtest
