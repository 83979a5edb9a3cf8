// The label as one bit a dot, for a road that reads its bits: the label
// itself when it is one bit deep, else its black-and-white copy
// (ToMonoBitmapFnHB: each colour the nearer of black and white), which
// this object deletes. A colour surface reaches a monochrome printer when
// the colour setting asks for colour on every printer type.
#pragma once

#include "imaging/dib.h"
#include "platform/gdi/gdi.h"

namespace printengine {

class MonoLabel {
public:
    explicit MonoLabel(platform::gdi::HBITMAP label) : label_(label)
    {
        platform::gdi::BitmapDesc d;
        if (label && platform::gdi::getBitmap(label, &d) && d.planes * d.bitsPixel != 1)
            label_ = copy_ = ToMonoBitmapFnHB(label);
    }
    ~MonoLabel()
    {
        if (copy_) platform::gdi::deleteObject(copy_);
    }
    MonoLabel(const MonoLabel&) = delete;
    MonoLabel& operator=(const MonoLabel&) = delete;

    // Null when the label is null or its copy could not be made.
    platform::gdi::HBITMAP get() const { return label_; }

private:
    platform::gdi::HBITMAP label_;
    platform::gdi::HBITMAP copy_ = nullptr;
};

}  // namespace printengine
