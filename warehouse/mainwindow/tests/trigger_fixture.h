// What the print-trigger tests share: a database of the parameter's
// dialect with a parts warehouse, a part, a destination, finished goods-in
// and goods-out lines with their lots (planned and urgent) and a
// destination's box groups; helpers to drop request files into Ini, to set
// the settings and to read timer.log.
#pragma once

#include "gui_fixture.h"

#include "platform/text.h"
#include "warehouse/mainwindow/print_triggers.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mainwindow::testing {

namespace fs = std::filesystem;

template <class Param>
class TriggerDbTest : public GuiDbTest<Param> {
protected:
    using GuiDbTest<Param>::db_;
    using GuiDbTest<Param>::root_;
    void SetUp() override
    {
        GuiDbTest<Param>::SetUp();
        if (!db_) return;
        fs::create_directories(root_.rft());
        fs::create_directories(root_.tmp());
        db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
            "VALUES ('01', '部品倉庫', '2', '0', '0', '0', '11')");
        db_->exec(
            "INSERT INTO t_item (code, type, name, content, memo1, trackflag, deleteflag) "
            "VALUES ('P1', 'A', '部品一', 12, '', '1', '0')");
        db_->exec(
            "INSERT INTO t_dest (code, name, person, address, postno, tel, fax) VALUES "
            "('D01', '出庫先一', '担当一', '東京都千代田区1-1', '1000001', '03-1111-2222', '03-1111-3333')");
        // Goods-in order IN1: planned line 7 with two received lots, line 8
        // with one; an urgent lot under line 7 as well.
        inLine(7, {"L71", "L72"});
        inLine(8, {"L81"});
        db_->exec(
            "INSERT INTO t_input_detail (orderno, indexno, subindex, typeflag, status, item_code, item_type, lotno, "
            "stock_no, cell_no, realnum, realdate) VALUES ('IN1', 7, 1, '2', '3', 'P1', 'A', 'U71', '01', '010101', "
            "4, '2026-02-03 08:00:00')");
        // Goods-out order OUT1: planned line 3 with three issued lots, line
        // 4 with one; an urgent lot under line 3.
        outLine(3, {"K31", "K32", "K33"});
        outLine(4, {"K41"});
        db_->exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, typeflag, status, item_code, item_type, "
            "lotno, stock_no, cell_no, realnum, dest_code) VALUES ('OUT1', 3, 1, '2', '3', 'P1', 'A', 'V31', '01', "
            "'010101', 1, 'D01')");
    }

    void inLine(int line, const std::vector<std::string>& lots)
    {
        const std::string n = std::to_string(line);
        db_->exec(
            "INSERT INTO t_input (orderno, indexno, typeflag, status, item_code, item_type, lotno, stock_no, "
            "cell_no, denotenum, realnum, supply_code, realdate) VALUES ('IN1', " +
            n + ", '0', '3', 'P1', 'A', '', '01', '010101', 9, 9, '', '2026-02-03 08:00:00')");
        for (std::size_t l = 0; l < lots.size(); ++l)
            db_->exec(
                "INSERT INTO t_input_detail (orderno, indexno, subindex, typeflag, status, item_code, item_type, "
                "lotno, stock_no, cell_no, realnum, realdate) VALUES ('IN1', " +
                n + ", " + std::to_string(l + 1) + ", '0', '3', 'P1', 'A', '" + lots[l] +
                "', '01', '010101', 3, '2026-02-03 08:00:00')");
    }
    void outLine(int line, const std::vector<std::string>& lots)
    {
        const std::string n = std::to_string(line);
        db_->exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, status, item_code, item_type, lotno, stock_no, "
            "cell_no, denotenum, realnum, dest_code, realdate) VALUES ('OUT1', " +
            n + ", '0', '3', 'P1', 'A', '', '01', '010101', 9, 9, 'D01', '2026-02-03 08:00:00')");
        for (std::size_t l = 0; l < lots.size(); ++l)
            db_->exec(
                "INSERT INTO t_output_detail (orderno, indexno, subindex, typeflag, status, item_code, item_type, "
                "lotno, stock_no, cell_no, realnum, dest_code) VALUES ('OUT1', " +
                n + ", " + std::to_string(l + 1) + ", '0', '3', 'P1', 'A', '" + lots[l] +
                "', '01', '010101', 2, 'D01')");
    }
    // A row of destination D01's box group (its picking group number).
    void boxRow(const std::string& order, int line, const std::string& group, const std::string& item,
                const std::string& quantity)
    {
        db_->exec("INSERT INTO t_item (code, type, name, content, memo1, trackflag, deleteflag) VALUES ('" + item +
                  "', 'B', '品" + item + "', 1, '', '0', '0')");
        db_->exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, status, item_code, item_type, lotno, stock_no, "
            "cell_no, denotenum, realnum, dest_code, groupno, realdate, memo1) VALUES ('" +
            order + "', " + std::to_string(line) + ", '0', '3', '" + item + "', 'B', '', '01', '010101', " + quantity +
            ", " + quantity + ", 'D01', '" + group + "', '2026-02-02 10:00:00', 'メモ')");
    }

    void writeSettings(const std::string& text)
    {
        std::ofstream(root_.ini() / "KSB.ini", std::ios::binary) << platform::text::cp932(text);
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    // The settings of a served installation: both label kinds on, and the
    // four formats.
    static std::string settings(const std::string& inLabel, const std::string& outLabel)
    {
        return "[INSHOWSET]\r\nINLABEL=" + inLabel + "\r\n[OUTSHOWSET]\r\nOUTLABEL=" + outLabel +
               "\r\n[Format]\r\nInputResultLabel=in.fmt\r\nOutputResultLabel=out.fmt\r\nItemDetail=list.fmt\r\n"
               "ItemDetailRZ=box.fmt\r\n";
    }
    void request(const std::string& name) const { std::ofstream(root_.ini() / name).flush(); }
    bool waiting(const std::string& name) const { return fs::exists(root_.ini() / name); }
    bool unprinted(const std::string& name) const { return fs::exists(fs::path(UnprintedFolder()) / name); }
    // timer.log's lines, each without its time stamp and ':'.
    std::vector<std::string> timerLog() const
    {
        std::vector<std::string> texts;
        std::ifstream in(root_.tmp() / "timer.log", std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string text = platform::text::utf8(line);
            EXPECT_EQ(text.substr(0, 20), "2026-02-03 09:00:00:") << "stamped with the program's clock";
            texts.push_back(text.substr(std::min<std::size_t>(20, text.size())));
        }
        return texts;
    }
    // The first column of an independent query's rows.
    std::vector<std::string> firstColumn(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& row : db_->query(sql)) out.push_back(row.at(0));
        return out;
    }
};

}  // namespace mainwindow::testing
