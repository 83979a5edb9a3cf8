// Operations on several objects at once and the length units every canvas
// and dialog part uses: 0.1 mm to dots and back, grid snapping, the
// selection, alignment and even spacing, applying a drawn rectangle to an
// object's record (with the font and module scaling a resize implies),
// moving objects to another place in the object order and deleting the
// selected objects. All of them work on the workspace's shape rows; none
// touches a widget. Each one that changes the document ends with one undo
// step (the document observer's undoStep).
#pragma once

#include "designer/workspace.h"

#include <cstdint>

namespace designer {

std::int16_t MmToDotFnSW(std::int16_t tenthsMm, std::uint16_t density);
std::int16_t DotToMmFnSW(std::int16_t dots, std::uint16_t density);

std::int16_t SnapXFnSW(const Workspace& w, std::int16_t dots);
std::int16_t SnapYFnSW(const Workspace& w, std::int16_t dots);
std::int16_t SnapXFromPixelFnSW(const Workspace& w, int pixel);
std::int16_t SnapYFromPixelFnSW(const Workspace& w, int pixel);

void SetCurrentObjectFnV(Workspace& w, std::size_t row);
void SelectRowFnV(Workspace& w, std::size_t row);
void ClearSelectionFnV(Workspace& w);
void SelectAllFnV(Workspace& w);
// The rubber band's finish: every row of the shown range whose box lies
// wholly inside the band (corners in any order) is selected.
void selectInBand(Workspace& w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// lineWidth in 0.1 mm, kept in dots.
void SetShapeRecFnV(Workspace& w, std::size_t row, std::uint8_t shape, std::int32_t x1, std::int32_t y1,
                    std::int32_t x2, std::int32_t y2, std::int16_t lineWidth, std::uint16_t vertexCount);

// Codes 0-9: centre across / down in the label cell, centre on the group
// across / down, left, right, top and bottom edges, distribute across /
// down. Fewer objects than a code needs change nothing.
void AlignObjectsFnV(Workspace& w, int code);

struct DotRect {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Writes the box into the object's record (moveOnly: position alone).
// False when the object was left alone (not printed, or the corners do not
// match its rotation).
bool ApplyObjectRectFnV(Workspace& w, std::size_t row, const DotRect& box, bool moveOnly);

// Moves the selected rows to just before row target (sub-labels with their
// members); the moved block ends selected.
void moveSelectedToRow(Workspace& w, std::size_t target);
// Deletes the selected objects from the last row up; a refused delete
// keeps its selection.
void DeleteSelectedFnV(Workspace& w);

// The check marks of the mirror commands 2122 and 2123.
struct MirrorMarks {
    bool leftRight = false;
    bool upsideDown = false;
};
MirrorMarks UpdateMirrorMenuFnV(const Workspace& w);

bool HasColorFnBL(std::uint8_t kind);
int GetFontKindFnSW(std::uint8_t kind);

}  // namespace designer
