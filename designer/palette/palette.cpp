/*
 * One table of tools drives everything here: the palette makes a button for each entry, and the
 * entry's picture is drawn both on the button's face and beside the cross of the cursor. Clicks
 * and double clicks take separate ways out of a button but meet in SelectToolFnV, which lets a
 * plain click through. It then asks the host to start the kind, and the answer decides between
 * setting the tool cursor and giving the focus back. Host callbacks may be empty and are tested
 * before each call.
 */
#include "palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace designer {

namespace {

using P = Picture;

constexpr int kFace = 32;

}  // namespace

// The ids have gaps, so a position in the table can't be computed from an id; findPaletteTool
// searches instead. Buttons hold references to these entries, which live as long as the program.
const std::array<PaletteTool, 28> kPaletteTools{{
    {2401, P::Text, "Abc"}, {2402, P::Text, "|||"}, {2403, P::Box, ""},     {2404, P::Text, "Dt"},
    {2405, P::Text, "Pd"},  {2406, P::Text, "Img"}, {2407, P::Text, "123"}, {2408, P::Text, "="},
    {2409, P::Text, "+/-"}, {2410, P::Text, "Sum"}, {2411, P::Text, "P#"},  {2412, P::Text, "U#"},
    {2413, P::Text, "Ref"}, {2414, P::Text, "His"}, {2415, P::Line, ""},    {2416, P::Text, "f()"},
    {2417, P::Circle, ""},  {2418, P::Polygon, ""}, {2419, P::Text, "kg"},  {2420, P::Text, "QR"},
    {2421, P::Text, "417"}, {2422, P::Text, "Jmp"}, {2424, P::Text, "Sub"}, {2425, P::Text, "If"},
    {2426, P::Text, "DM"},  {2427, P::Text, "Spl"}, {2428, P::Text, "Rep"}, {2431, P::Text, "Ins"},
}};

const PaletteTool* findPaletteTool(int id)
{
    const auto it =
        std::find_if(kPaletteTools.begin(), kPaletteTools.end(), [id](const auto& t) { return t.id == id; });
    return it == kPaletteTools.end() ? nullptr : &*it;
}

// Fills row by row: index 5 in 2 columns is column 1 of row 2, at (32, 64). A column count below 1
// is taken as 1, which also keeps the division from failing.
QPoint paletteButtonPos(std::size_t index, int columns)
{
    const int i = static_cast<int>(index), c = std::max(columns, 1);
    return {i % c * kFace, i / c * kFace};
}

namespace {

void drawPicture(QPainter& p, const PaletteTool& tool, const QRect& r, const QColor& ink)
{
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    switch (tool.picture) {
        case P::Box:
            p.drawRect(r.adjusted(2, 4, -2, -4));
            return;
        case P::Line:
            p.drawLine(r.bottomLeft(), r.topRight());
            return;
        case P::Circle:
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            return;
        case P::Polygon:
            p.drawPolygon(QPolygon({r.bottomLeft(), QPoint(r.center().x(), r.top()), r.bottomRight(),
                                    QPoint(r.center().x(), r.center().y() + 2)}));
            return;
        case P::Text: {
            QFont f("DejaVu Sans");
            f.setPixelSize(std::string_view(tool.glyph).size() > 2 ? 9 : 11);
            f.setBold(true);
            p.setFont(f);
            p.setPen(ink);
            p.drawText(r, Qt::AlignCenter, QString::fromUtf8(tool.glyph));
            return;
        }
    }
}

}  // namespace

QImage paletteFace(const PaletteTool& tool, FaceState state)
{
    QImage face(kFace, kFace, QImage::Format_RGB32);
    face.fill(QColor(192, 192, 192));
    QPainter p(&face);
    // A raised border (light top-left, dark bottom-right); pressed sinks it
    // and moves the picture a pixel down and right.
    const bool pressed = state == FaceState::Pressed;
    const QColor light = pressed ? QColor(64, 64, 64) : Qt::white, dark = pressed ? Qt::white : QColor(64, 64, 64);
    p.setPen(light);
    p.drawLine(0, 0, kFace - 1, 0);
    p.drawLine(0, 0, 0, kFace - 1);
    // The dark lines come second and so take the two corners they share with the light ones, top
    // right and bottom left.
    p.setPen(dark);
    p.drawLine(0, kFace - 1, kFace - 1, kFace - 1);
    p.drawLine(kFace - 1, 0, kFace - 1, kFace - 1);
    // Switched on after the border, whose one-pixel lines are drawn without smoothing.
    p.setRenderHint(QPainter::Antialiasing);
    const int shift = pressed ? 1 : 0;
    const QRect inside(7 + shift, 7 + shift, kFace - 14, kFace - 14);
    // The white copy a pixel down and right goes first; the grey picture over it leaves a white
    // edge, which looks engraved.
    if (state == FaceState::Disabled) drawPicture(p, tool, inside.translated(1, 1), Qt::white);
    drawPicture(p, tool, inside, state == FaceState::Disabled ? QColor(128, 128, 128) : Qt::black);
    return face;
}

QCursor toolCursor(int id)
{
    const PaletteTool* tool = findPaletteTool(id);
    QPixmap pixmap(kFace, kFace);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.drawLine(0, 7, 14, 7);
    p.drawLine(7, 0, 7, 14);
    if (tool) drawPicture(p, *tool, QRect(14, 14, 16, 16), Qt::black);
    // Painting has to end before the pixmap is handed to the cursor. The hot spot (7, 7) is where
    // the two lines cross.
    p.end();
    return QCursor(pixmap, 7, 7);
}

PaletteButton::PaletteButton(const PaletteTool& tool, QWidget* parent) : QAbstractButton(parent), tool_(tool)
{
    setFixedSize(kFace, kFace);
    // Without a focus policy a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void PaletteButton::paintEvent(QPaintEvent*)
{
    const FaceState state = !isEnabled() ? FaceState::Disabled : isDown() ? FaceState::Pressed : FaceState::Normal;
    // The three faces are drawn once, as the strips of a resource would be.
    QImage& face = faces_[static_cast<std::size_t>(state)];
    if (face.isNull()) face = paletteFace(tool_, state);
    QPainter p(this);
    p.drawImage(0, 0, face);
}

// The second press of a double click is a notification of its own, not a
// second click.
void PaletteButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class is not called: it would take this as a new press, and the release would then
    // send a second click and start the tool twice.
    event->accept();
    if (notify) notify(kNotifyDoubleClicked);
}

ToolPalette::ToolPalette(PaletteHost host, int columns, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), columns_(std::max(columns, 1))
{
    setObjectName("FmtBtnsClass");
    for (const PaletteTool& tool : kPaletteTools) {
        // The palette is the parent, so Qt deletes the buttons with it and buttons_ holds plain
        // pointers.
        auto* b = new PaletteButton(tool, this);
        b->notify = [this, id = tool.id](int code) { SelectToolFnV(id, code); };
        connect(b, &QAbstractButton::clicked, this, [this, id = tool.id] { SelectToolFnV(id, kNotifyClicked); });
        buttons_.push_back(b);
    }
    setColumns(columns_);
}

void ToolPalette::setColumns(int columns)
{
    columns_ = std::max(columns, 1);
    // Moves the buttons alone; the palette's own width is not changed here.
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->move(paletteButtonPos(i, columns_));
}

PaletteButton* ToolPalette::button(int id) const
{
    for (PaletteButton* b : buttons_)
        if (b->tool().id == id) return b;
    return nullptr;
}

int ToolPalette::GetToolHelpIdFnUW(const QWidget* window) const
{
    for (const PaletteButton* b : buttons_)
        if (b == window) return b->tool().id + kPaletteHelpOffset;
    return 0;
}

void ToolPalette::SelectToolFnV(int id, int code)
{
    if (code != kNotifyClicked || !findPaletteTool(id)) return;
    // The lookup above has limited id to the table, so the difference lies between 1 and 31 and
    // fits the byte.
    const auto kind = static_cast<std::uint8_t>(id - 2400);
    // Without a startTool callback this counts as not placing, and the focus goes back.
    const bool placing = host_.startTool && host_.startTool(kind);
    if (placing && host_.setToolCursor)
        host_.setToolCursor(toolCursor(id));
    else if (!placing && host_.focusBack)
        host_.focusBack();
}

void ToolPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
}

}  // namespace designer
