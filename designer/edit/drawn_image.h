// A picture drawn by the drawing library: a white memory bitmap of the
// screen's kind, handed to draw through a device context, then read back.
#pragma once

#include "platform/gdi/gdi.h"

#include <QImage>

namespace designer {

template <typename Draw>
QImage drawnImage(int width, int height, Draw draw)
{
    namespace gdi = platform::gdi;
    QImage image(width, height, QImage::Format_RGB32);
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP bitmap = gdi::createCompatibleBitmap(gdi::getScreenDC(), width, height);
    gdi::HBITMAP previous = gdi::selectObject(dc, bitmap);
    gdi::patBlt(dc, 0, 0, width, height, gdi::WHITENESS);
    draw(dc);
    gdi::getBitmapBits(bitmap, static_cast<long>(image.sizeInBytes()), image.bits());
    gdi::selectObject(dc, previous);
    gdi::deleteObject(bitmap);
    gdi::deleteDC(dc);
    return image;
}

}  // namespace designer
