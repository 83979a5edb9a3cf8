// A window with a grid and a second control to move the focus to, for the
// tests of what lies over the grid.
#pragma once

#include "platform/ui/flex_grid.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <string>

namespace platform::ui {

class GridWindow : public ::testing::Test {
protected:
    // cols columns of 1500 twips, rows rows with their number in numberCol.
    void Build(int cols, int rows, int numberCol, int width)
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setCols(cols);
        grid->setRows(rows);
        for (int c = 0; c < cols; ++c) grid->setColWidth(c, 1500);
        for (int r = 1; r < rows; ++r) grid->setCell(r, numberCol, std::to_string(r));
        window.resize(width, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    FlexGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace platform::ui
