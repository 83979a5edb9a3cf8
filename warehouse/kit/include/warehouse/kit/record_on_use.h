// A screen's record made when the screen first uses it, so that opening a
// screen makes no record that a later action alone needs; the same record
// from then on, until the screen goes.
#pragma once

#include <memory>

namespace kit {

template <class Record>
class RecordOnUse {
public:
    Record& operator*()
    {
        if (!record_) record_ = std::make_unique<Record>();
        return *record_;
    }
    Record* operator->() { return &**this; }
    // Whether a use has made the record.
    bool made() const { return record_ != nullptr; }

private:
    std::unique_ptr<Record> record_;
};

}  // namespace kit
