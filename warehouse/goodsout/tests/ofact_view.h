// A grid's view made to hold an exact number of rows, none half shown, so
// that a test sees which row is the view's last.
#pragma once

#include "platform/ui/flex_grid.h"

#include <QApplication>

namespace goodsout::testing {

inline void showRowsExactly(platform::ui::FlexGrid& g, int rows)
{
    for (int tries = 0; tries < 3; ++tries) {
        const int wanted = rows * g.rowHeight(0);
        if (g.viewport()->height() == wanted) return;
        g.resize(g.width(), g.height() + wanted - g.viewport()->height());
        QApplication::processEvents();
    }
}

}  // namespace goodsout::testing
