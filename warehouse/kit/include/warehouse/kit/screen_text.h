// Captions of a window at its load: the plant's own field words
// (warehouse/values/captions.h) put into the window's controls.
#pragma once

class QWidget;

namespace kit {

// At a window's load: captions of labels, check boxes, option buttons and
// panels through values::UserFieldCaption, the menu entries retitled, the
// button bar and search panels stretched, then the window's own caption.
void FormLayout(QWidget& window);

}  // namespace kit
