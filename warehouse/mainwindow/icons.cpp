/*
 * Paints small pictures from vector shapes at run time and hands them out as images. The public
 * functions each choose a shape and a colour, mostly from tables, and pass them to glyphImage,
 * which sets up a blank square image and lets drawGlyph paint into it. The toolbar takes a longer
 * way: toolbarStrip joins its pictures on an opaque background, and stripImage later cuts one out
 * and turns that background transparent again. Both ends therefore depend on the same
 * kStripMaskColour and on square pictures.
 */
#include "warehouse/mainwindow/icons.h"

#include "warehouse/mainwindow/menu_table.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

namespace mainwindow {
namespace {

// A value without a case in drawGlyph paints nothing and leaves its picture fully transparent.
enum class Glyph {
    Person,
    Door,
    Scale,
    Folder,
    Truck,
    Note,
    Box,
    ArrowIn,
    ArrowOut,
    Info,
    Clipboard,
    Check,
    Lens,
    Key
};

// Glyphs drawn in a 32-unit square, scaled to the image.
void drawGlyph(QPainter& p, Glyph g, QColor c)
{
    // Every glyph starts from this outline and fill. Some cases change them and don't put them
    // back, which works because glyphImage makes a new painter for each picture.
    p.setPen(QPen(c.darker(160), 2));
    p.setBrush(c);
    switch (g) {
        case Glyph::Person:
            p.drawEllipse(QRectF(11, 4, 10, 10));
            p.drawRoundedRect(QRectF(6, 16, 20, 13), 5, 5);
            break;
        case Glyph::Door:
            p.drawRect(QRectF(8, 4, 14, 24));
            p.drawLine(QPointF(22, 16), QPointF(29, 16));
            p.drawLine(QPointF(26, 13), QPointF(29, 16));
            p.drawLine(QPointF(26, 19), QPointF(29, 16));
            break;
        case Glyph::Scale:
            p.drawLine(QPointF(16, 5), QPointF(16, 26));
            p.drawLine(QPointF(5, 9), QPointF(27, 9));
            p.drawEllipse(QRectF(3, 14, 10, 6));
            p.drawEllipse(QRectF(19, 14, 10, 6));
            p.drawRect(QRectF(10, 26, 12, 3));
            break;
        case Glyph::Folder:
            p.drawRect(QRectF(4, 10, 24, 17));
            p.drawRect(QRectF(4, 6, 10, 4));
            break;
        case Glyph::Truck:
            p.drawRect(QRectF(3, 9, 17, 13));
            p.drawRect(QRectF(20, 13, 9, 9));
            p.drawEllipse(QRectF(6, 21, 6, 6));
            p.drawEllipse(QRectF(21, 21, 6, 6));
            break;
        case Glyph::Note:
            p.drawRect(QRectF(7, 4, 18, 24));
            for (int y : {10, 15, 20}) p.drawLine(QPointF(10, y), QPointF(22, y));
            break;
        case Glyph::Box: {
            QPainterPath box;
            // The first point is repeated at the end because addPolygon leaves the outline open.
            box.addPolygon(QPolygonF({{16, 3}, {29, 9}, {29, 23}, {16, 29}, {3, 23}, {3, 9}, {16, 3}}));
            p.drawPath(box);
            p.drawLine(QPointF(3, 9), QPointF(16, 15));
            p.drawLine(QPointF(29, 9), QPointF(16, 15));
            p.drawLine(QPointF(16, 15), QPointF(16, 29));
            break;
        }
        case Glyph::ArrowIn:
        case Glyph::ArrowOut: {
            p.drawRect(QRectF(16, 6, 12, 20));
            const bool in = g == Glyph::ArrowIn;
            QPolygonF arrow = in ? QPolygonF({{3, 13}, {13, 13}, {13, 8}, {22, 16}, {13, 24}, {13, 19}, {3, 19}})
                                 : QPolygonF({{29, 13}, {19, 13}, {19, 8}, {10, 16}, {19, 24}, {19, 19}, {29, 19}});
            p.setBrush(c.lighter(140));
            // The left-pointing arrow has its tip at x 10 and its tail at 29; the shift by 7 puts
            // them at 3 and 22, so it sticks out of the box to the left.
            p.drawPolygon(in ? arrow : arrow.translated(-7, 0));
            break;
        }
        case Glyph::Info:
            p.drawEllipse(QRectF(4, 4, 24, 24));
            p.setPen(QPen(Qt::white, 3));
            p.drawPoint(QPointF(16, 10));
            p.drawLine(QPointF(16, 14), QPointF(16, 23));
            break;
        case Glyph::Clipboard:
            p.drawRect(QRectF(6, 5, 20, 24));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(11, 3, 10, 5));
            break;
        case Glyph::Check:
            p.drawRect(QRectF(5, 5, 22, 22));
            p.setPen(QPen(Qt::white, 3));
            p.drawPolyline(QPolygonF({{9, 16}, {14, 22}, {24, 9}}));
            break;
        case Glyph::Lens:
            p.drawEllipse(QRectF(4, 4, 17, 17));
            p.setPen(QPen(c.darker(160), 4));
            p.drawLine(QPointF(19, 19), QPointF(28, 28));
            break;
        case Glyph::Key:
            p.drawEllipse(QRectF(3, 9, 13, 13));
            p.setPen(QPen(c.darker(160), 4));
            p.drawLine(QPointF(16, 15.5), QPointF(29, 15.5));
            p.drawLine(QPointF(23, 15.5), QPointF(23, 21));
            p.drawLine(QPointF(28, 15.5), QPointF(28, 20));
            // The hole in the key's head has no outline, so the pen goes off before it is filled.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(7, 13, 5, 5));
            break;
    }
}

QImage glyphImage(Glyph g, QColor c, int size, bool smooth = true)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    // The divisor is a double on purpose: size 16 gives 0.5, where an integer division would give
    // 0. Pen widths scale too, so the 2-unit outline becomes 1 pixel.
    p.scale(size / 32.0, size / 32.0);
    drawGlyph(p, g, c);
    return image;
}

// The colour is written as 0xRRGGBB; QColor ignores the missing alpha and makes it opaque.
struct StripRow {
    Glyph glyph;
    QRgb colour;
};
// The exit picture, the same wherever the program offers to end.
constexpr StripRow kExitRow{Glyph::Door, 0xc0504d};

// In the toolbar's order: parts list, production, goods-in, goods-out,
// stocktaking, stock inquiry, exit.
const StripRow kStrip[kToolbarImages] = {
    {Glyph::Box, 0xd9a441},
    {Glyph::Clipboard, 0x5b9bd5},
    {Glyph::ArrowIn, 0x70ad47},
    {Glyph::ArrowOut, 0xed7d31},
    {Glyph::Check, 0x7f60a8},
    {Glyph::Lens, 0x4472c4},
    kExitRow,
};

}  // namespace

QImage toolbarStrip(bool generalUser)
{
    const int s = kToolbarImageSize;
    // Bitmap files have no alpha: the strip stands on the toolbar's grey.
    QImage strip(s * kToolbarImages, s, QImage::Format_RGB32);
    strip.fill(kStripMaskColour);
    QPainter p(&strip);
    for (int i = 0; i < kToolbarImages; ++i) {
        QColor c(kStrip[i].colour);
        // This grey has to differ from kStripMaskColour, or stripImage would cut the picture's
        // body away.
        if (generalUser && i == 0) c = QColor(0x90, 0x90, 0x90);
        // Hard edges: the mask colour must not bleed into the pictures.
        p.drawImage(i * s, 0, glyphImage(kStrip[i].glyph, c, s, false));
    }
    return strip;
}

QPixmap stripImage(const QImage& strip, int index)
{
    const int s = strip.height();
    // With a strip of 224 by 32, index 6 ends exactly at 224 and is accepted, while index 7 would
    // need 256 and gives a null pixmap. An empty strip has height 0 and stops here too.
    if (s <= 0 || index < 0 || (index + 1) * s > strip.width()) return {};
    QPixmap picture = QPixmap::fromImage(strip.copy(index * s, 0, s, s));
    picture.setMask(picture.createMaskFromColor(kStripMaskColour));
    return picture;
}

QImage menuIcon(int index)
{
    static const StripRow kMenu[] = {
        {Glyph::Person, 0x5b9bd5},   {Glyph::Door, 0xc0504d}, {Glyph::Scale, 0x7f7f7f}, {Glyph::Folder, 0xd9a441},
        {Glyph::Truck, 0x4472c4},    {Glyph::Note, 0x9e9e9e}, {Glyph::Box, 0xd9a441},   {Glyph::ArrowIn, 0x70ad47},
        {Glyph::ArrowOut, 0xed7d31}, {Glyph::Info, 0x4472c4}, {Glyph::Box, 0x70ad47},   {Glyph::Box, 0xa5a5a5},
    };
    // An entry with the default icon of -1 gets a null image.
    if (index < 0 || index >= static_cast<int>(std::size(kMenu))) return {};
    return glyphImage(kMenu[index].glyph, QColor(kMenu[index].colour), 16);
}

QImage loginPicture(LoginCommand command, int size)
{
    const StripRow row = command == LoginCommand::CheckIn ? StripRow{Glyph::Key, 0xd9a441} : kExitRow;
    return glyphImage(row.glyph, QColor(row.colour), size);
}

QImage popupIcon(const QString& key)
{
    // Family by the first two letters, kind by the rest.
    const QRgb colour = key.startsWith("RK") ? 0x70ad47 : key.startsWith("CK") ? 0xed7d31 : 0x7f60a8;
    // "PDSJSEARCH" gets the lens, since only the ending counts, and "RKZS" the clipboard. A key
    // that matches nothing still gets a picture, the clipboard in the third colour.
    const Glyph glyph = key.endsWith("SEARCH") ? Glyph::Lens : key.endsWith("SJ") ? Glyph::Check : Glyph::Clipboard;
    return glyphImage(glyph, QColor(colour), 16);
}

}  // namespace mainwindow
