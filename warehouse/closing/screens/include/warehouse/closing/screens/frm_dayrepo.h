// The day's work reports of one warehouse: the goods-in lots received
// today, and the goods-out lots shipped today to one destination or to
// all, shown in a grid and printed as the day report from its rows.
#pragma once

#include "warehouse/closing/day_close_steps.h"
#include "warehouse/kit/grid_screen.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace goodsin {
class Cls_Input;
}
namespace goodsout {
class Cls_Output;
}

namespace closing {

// What the two report screens differ in besides their query.
struct DayReportKind {
    const char* formName;
    const char* caption;
    Side side;
    int columns;  // data columns, the running number not counted
    const char* formatKey;
    const char* noData;
    std::span<const kit::ControlSpec> controls;
};

// The frame both report screens share: the warehouse chosen from its list
// or typed with Enter, the grid of the query and the print of its rows.
class DayReportScreen : public kit::GridScreen {
    Q_OBJECT
public:
    ~DayReportScreen() override;

    void SCmd_Print_Click();
    void SCmd_Exit_Click();

protected:
    DayReportScreen(const DayReportKind& kind, const kit::ScreenContext& context, QWidget* parent);
    // Runs the report query for warehouse stockNo (and the chosen
    // destination); the row count.
    virtual std::int32_t query(const std::string& stockNo) = 0;
    // The head record's fields after the memo captions, before the kind.
    virtual std::vector<std::string> place() const;
    bool enterKey(QWidget* focus) override;

    // The list under a typed box: Enter picks its first item beginning
    // with the text (the first item when none does).
    void findTyped(QComboBox& list, QLineEdit& box);
    // Fills the grid for the warehouse the list shows.
    void showReport();
    void fillWarehouses();

    QComboBox& stockList_;
    QLineEdit& stockBox_;
    QPushButton& print_;

private:
    void stockPicked();

    const DayReportKind& kind_;
    // The warehouse entry of the rows shown: the print names it.
    std::string listedStock_;
};

class Frm_IDayRepo : public DayReportScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IDayRepo";
    explicit Frm_IDayRepo(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IDayRepo() override;

protected:
    std::int32_t query(const std::string& stockNo) override;

private:
    std::unique_ptr<goodsin::Cls_Input> input_;
};

class Frm_ODayRepo : public DayReportScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_ODayRepo";
    // The destination entry that means every destination.
    static constexpr const char* kAllDestinations = "----------";
    explicit Frm_ODayRepo(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_ODayRepo() override;

protected:
    std::int32_t query(const std::string& stockNo) override;
    std::vector<std::string> place() const override;
    bool enterKey(QWidget* focus) override;

private:
    QComboBox& destList_;
    QLineEdit& destBox_;
    std::unique_ptr<goodsout::Cls_Output> output_;
    std::string listedDest_;
};

}  // namespace closing
