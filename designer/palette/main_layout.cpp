#include "main_layout.h"

#include <algorithm>
#include <cmath>

namespace designer {

int paletteColumnsFor(int clientX)
{
    return std::max(clientX / kPaletteColumnWidth, 1);
}

MainLayout::MainLayout(int columns, double canvasShare)
    : columns_(columns <= 0 || columns > 10 ? 2 : columns),
      // A share outside (0, 1] would leave the list or the canvas with
      // nothing; the settings file may hold anything.
      share_(canvasShare > 0 && canvasShare <= 1 ? canvasShare : 0.8)
{
}

MainRects MainLayout::LayoutChildWindowsFnV(const ClientArea& c) const
{
    const int p = paletteWidth();
    const int height = std::max(c.height - c.statusHeight - c.toolbarHeight, 0);
    const int rest = c.width > p ? c.width - p : 0;
    const int frameWidth = static_cast<int>(std::trunc(rest * share_));
    const int listX = p + frameWidth + kListGap;
    MainRects r;
    r.palette = {0, c.toolbarHeight, p, height};
    r.frame = {p, c.toolbarHeight, frameWidth, height};
    r.list = {listX, c.toolbarHeight, std::max(c.width - listX, 0), height};
    return r;
}

MainRects MainLayout::LayoutMainWindowFnV(int clientX, const ClientArea& c)
{
    columns_ = paletteColumnsFor(clientX);
    return LayoutChildWindowsFnV(c);
}

MainRects MainLayout::MoveSplitterFnV(int clientX, const ClientArea& c)
{
    const int p = paletteWidth();
    // Too narrow a window to hold the splitter anywhere: the share stays.
    if (c.width - p > 8) {
        const int x = std::clamp(clientX, p + 4, c.width - 4);
        share_ = static_cast<double>(x - p) / (c.width - p);
    }
    return LayoutChildWindowsFnV(c);
}

}  // namespace designer
