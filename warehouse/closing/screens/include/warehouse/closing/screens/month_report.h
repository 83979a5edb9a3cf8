// The month reports over the monthly totals: the usage and stock report
// and the case totals. Both stand on one frame: the month picker
// ("yyyy年MM月"), View (F3) reading the month's rows into the grid, Print
// (F4) with a head record and a page per group, the CSV file of the rows
// shown (View runs again after it) and Exit (F12). A report gives its
// columns, its query, its pages and which rows go into the CSV file.
#pragma once

#include "warehouse/closing/monthly.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {
class DatePicker;
struct ControlSpec;
}  // namespace kit

namespace closing {

// The date a usage report's page heads: "yyyy年m月d日" of the row's month
// with its closing day; 99 and any day past the month's end are the
// month's last day, a text that is no number day 0.
std::string ClosingDateText(int year, int month, const std::string& closingDay);
// The day the case totals stand at: today ("yyyy年MM月dd日") for the
// current month, else the month's end ("yyyy年MM月末日").
std::string AsOfText(const Day& month, const Day& today);
// A CSV field: as it stands, or quoted with its quotes doubled when it
// holds a comma, a quote, CR or LF.
std::string CsvField(const std::string& text);

struct MonthReportKind {
    const char* formName;
    const char* caption;
    const char* formatKey;
    std::span<const kit::ControlSpec> controls;
    const char* csvHeader;  // the CSV file's first line
};

class MonthReportScreen : public kit::GridScreen {
    Q_OBJECT
public:
    ~MonthReportScreen() override;

    void sCmd_View_Click();
    void SCmd_Print_Click();
    void SCmd_Output_Click();
    void SCmd_Exit_Click();

    // The month picked (its first day).
    Day month() const;
    // The CSV file's lines: the header, then the rows csvRow takes.
    std::vector<std::string> csvLines() const;

    // A printed page: its head record and its data records.
    struct Page {
        std::string head;
        std::vector<std::string> records;
    };
    virtual std::vector<Page> pages() const = 0;

protected:
    MonthReportScreen(const MonthReportKind& kind, int columns, const kit::ScreenContext& context, QWidget* parent);

    // Runs the month's query with the screen's filters; its row count.
    virtual std::int32_t query(Cls_Monthly& monthly) = 0;
    // The result's rows into the grid below its header row.
    virtual void load(std::int32_t rows);
    // Whether a grid row goes into the CSV file.
    virtual bool csvRow(int) const { return true; }

    int columns() const { return columns_; }

private:
    const MonthReportKind& kind_;
    int columns_;
    kit::DatePicker& month_;
    QPushButton& print_;
    kit::RecordOnUse<Cls_Monthly> monthly_;
};

// The usage and stock report: the month's totals of the parts by part
// code, supplier code range and department, with last year's and the year
// before's usage; a page per supplier and section.
class Frm_ZaikoSu_Report : public MonthReportScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_ZaikoSu_Report";
    explicit Frm_ZaikoSu_Report(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_ZaikoSu_Report() override;

    std::vector<Page> pages() const override;

protected:
    std::int32_t query(Cls_Monthly& monthly) override;

private:
    QLineEdit& code1_;
    QLineEdit& code2_;
    QLineEdit& sup1_;
    QLineEdit& sup2_;
    QComboBox& dept_;
};

// The case totals: per part with a case quantity and stock, the month's
// movements in pieces and cases and its stock, a hidden subtotal row after
// each supplier and class and a cyan grand total; a page per group.
class Frm_CaseTotal : public MonthReportScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_CaseTotal";
    static constexpr const char* kTotalWord = " 合計 ";
    static constexpr std::uint32_t kGrandTotalColour = 0xFFFFC0;
    explicit Frm_CaseTotal(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_CaseTotal() override;

    std::vector<Page> pages() const override;

protected:
    std::int32_t query(Cls_Monthly& monthly) override;
    void load(std::int32_t rows) override;
    bool csvRow(int row) const override;
};

}  // namespace closing
