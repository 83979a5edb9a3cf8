#include "warehouse/goodslines/label_handoff.h"

#include "platform/text.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace goodslines {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSuiteSettings = "Marquill.ini";

// The label query's columns in the peer's order, the text ones freed of
// line breaks and tabs by the database (bound characters), so that every
// row stays one line of the result file.
struct LabelColumn {
    const char* expr;
    bool text;
};
// clang-format off
constexpr LabelColumn kLabelColumns[] = {
    {"i.class_code", true}, {"i.dept_code", true}, {"i.type", true}, {"i.name", true}, {"i.qm740", true},
    {"i.weight", false}, {"i.price", false}, {"i.tare", false}, {"i.content", false},
    {"i.memo1", true}, {"i.memo2", true}, {"i.memo3", true}, {"i.memo4", true}, {"i.memo5", true},
    {"r.name", true}, {"c.name", true}, {"d.name", true}, {"s.name", true}, {"u.name", true},
    {"p.name", true}, {"p.person", true}, {"p.postno", true}, {"p.address", true}, {"p.tel", true}, {"p.fax", true},
    {"t.realnum", false}, {"t.innum", false}, {"t.outnum", false},
    {"t.firstindate", false}, {"t.lastindate", false}, {"t.lastoutdate", false}, {"t.checkdate", false},
    {"t.calnum", false}, {"t.memo1", true}, {"t.memo2", true}, {"t.memo3", true}, {"t.memo4", true},
    {"a.cell_no", true}, {"a.orderdate", false}, {"a.indexno", false}, {"a.stock_no", true},
    {"a.item_code", true}, {"a.orderno", true}, {"a.supply_code", true}, {"a.denotenum", false},
    {"a.realnum", false}, {"a.reason_code", true}, {"a.lotno", true}, {"a.groupno", true},
    {"a.memo1", true}, {"a.memo2", true}, {"a.memo3", true}, {"a.memo4", true}, {"i.scaleno", true},
};
// clang-format on

// The location text tanano8: warehouse, then the cell's first, middle and
// last two characters.
const frame::DialectSql kLocation{
    "a.stock_no || '-' || left(a.cell_no, 2) || '-' || substr(a.cell_no, 3, 2) || '-' || right(a.cell_no, 2)",
    "a.stock_no || '-' || substr(a.cell_no, 1, 2) || '-' || substr(a.cell_no, 3, 2) || '-' || substr(a.cell_no, -2)",
};

// The stock row of the line's cell and mixed-load slot: a cell of several
// slots gives one label per line all the same.
constexpr const char* kLabelFrom =
    " FROM t_input a LEFT JOIN t_stock s ON a.stock_no = s.stockno "
    "LEFT JOIN t_total t ON t.item_code = a.item_code AND t.item_type = a.item_type AND t.stock_no = a.stock_no "
    "AND t.cellno = a.cell_no AND t.mixno = a.mix_no "
    "LEFT JOIN t_item i ON i.code = a.item_code AND i.type = a.item_type "
    "LEFT JOIN t_reason r ON r.code = a.reason_code LEFT JOIN t_supply p ON p.code = a.supply_code "
    "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_class c ON c.code = i.class_code "
    "LEFT JOIN t_dept d ON d.code = i.dept_code "
    "WHERE a.orderno = ? AND a.status = '0' ORDER BY a.indexno, a.lotno, i.code";

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

std::string twoDigits(int n)
{
    char t[8];
    std::snprintf(t, sizeof t, "%02d", n);
    return t;
}

std::string fileName(HandoffName naming)
{
    const platform::LocalTime now = frame::program().clock->now();
    std::string name = twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
    if (naming == HandoffName::DayAndTime) name = twoDigits(now.day) + name;
    return name + ".csv";
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string LabelSuiteFolder()
{
    const frame::Program& p = frame::program();
    const std::string folder = frame::ReadSetting("PATH", "MARQUILL", frame::kTextMode, p.paths.settingsFile).text();
    return folder.empty() ? folder : withSlash(folder);
}

std::optional<std::string> BackPrintFolder()
{
    const std::string folder = LabelSuiteFolder();
    std::string settings = folder + kSuiteSettings;
    std::error_code ec;
    // The file keeps the case its installer gave it.
    if (!folder.empty() && !fs::exists(settings, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
            if (lower(e.path().filename().string()) == lower(kSuiteSettings)) {
                settings = e.path().string();
                break;
            }
        }
    }
    if (folder.empty() || !fs::is_regular_file(settings, ec)) {
        frame::ErrorBox("ファイル【" + settings + "】が見つかりません。");
        return std::nullopt;
    }
    const std::string data = frame::ReadSetting("BACKPRINTING", "DATADIR", frame::kTextMode, settings).text();
    if (data.empty() || !fs::is_directory(data, ec)) {
        frame::ErrorBox("フォルダ【" + data + "】は利用できません。");
        return std::nullopt;
    }
    return withSlash(data);
}

std::string HandoffValue(std::string_view value)
{
    std::string safe;
    safe.reserve(value.size());
    for (const char c : value) {
        if (c == '\r' || c == '\n' || c == '\t')
            safe += ' ';
        else if (c == ',')
            safe += "，";
        else
            safe += c;
    }
    return safe;
}

std::optional<std::string> WriteHandoffFile(const std::string& folder, const std::vector<std::string>& lines,
                                            HandoffName naming)
{
    std::string bytes;
    for (const std::string& l : lines) bytes += platform::text::cp932(l) + "\r\n";
    const std::string base = withSlash(folder);
    // Written whole under a name the peer does not read, then linked to
    // its final name, which fails rather than replace a file there.
    std::string temp = base + ".handoff.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        frame::ErrorBox("ラベル発行ファイルを【" + base + "】に作成できません。フォルダの書き込み権限を確かめてください。",
                        std::strerror(errno));
        return std::nullopt;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        frame::ErrorBox("ラベル発行ファイル【" + temp + "】を書き込めません。ディスクの空きを確かめてください。",
                        std::strerror(writeErrno));
        return std::nullopt;
    }
    // A name already used waits for the next second of the clock; a clock
    // that stands still gives up after a few seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        const std::string final = base + fileName(naming);
        if (::link(temp.c_str(), final.c_str()) == 0) {
            ::unlink(temp.c_str());
            return final;
        }
        const int linkErrno = errno;
        if (linkErrno != EEXIST || std::chrono::steady_clock::now() > giveUp) {
            ::unlink(temp.c_str());
            frame::ErrorBox("ラベル発行ファイル【" + final + "】を作成できません。" +
                                (linkErrno == EEXIST ? "同じ名前のファイルが残っています。" : ""),
                            std::strerror(linkErrno));
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ItemLabelRows::ItemLabelRows() : RecordBase("Cls_Input") {}

std::optional<std::vector<std::string>> ItemLabelRows::Lines(const std::string& orderNo) const
{
    using Lines = std::optional<std::vector<std::string>>;
    return guardedAs<Lines>("LabelQuery", std::nullopt, [&]() -> Lines {
        std::string sql = "SELECT ";
        frame::SqlParams params;
        for (const LabelColumn& c : kLabelColumns) {
            if (c.text) {
                sql += "replace(replace(replace(" + std::string(c.expr) + ", ?, ' '), ?, ' '), ?, ' '), ";
                for (const char* breakChar : {"\r", "\n", "\t"}) params.push_back(std::string(breakChar));
            } else {
                sql += std::string(c.expr) + ", ";
            }
        }
        sql += frame::sqlText(kLocation);
        sql += kLabelFrom;
        params.push_back(orderNo);
        if (toResultFile(sql, params) < 0) return std::nullopt;
        std::vector<std::string> lines;
        for (const std::string& row : frame::QueryResultLines(frame::program().paths.queryResultFile)) {
            std::string line;
            std::size_t from = 0;
            for (;;) {
                const std::size_t tab = row.find('\t', from);
                line += HandoffValue(row.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos) break;
                line += ',';
                from = tab + 1;
            }
            // Only the peer's own lines begin with its mark.
            if (line.rfind("_@", 0) == 0) line.replace(1, 1, "＠");
            lines.push_back(line + ",1");
        }
        return lines;
    });
}

std::vector<std::string> BackPrintFile(const std::string& formatPath, const std::vector<std::string>& labelLines)
{
    std::vector<std::string> file{"_@" + formatPath};
    file.insert(file.end(), labelLines.begin(), labelLines.end());
    file.push_back("_@feed");
    return file;
}

}  // namespace goodslines
