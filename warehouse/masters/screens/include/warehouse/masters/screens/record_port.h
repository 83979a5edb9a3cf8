// A record class as the master screens reach it: its operations and its
// properties by name, so that one skeleton serves every master.
#pragma once

#include "warehouse/kit/master_list_screen.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace masters::screens {

// Lets a caller that knows only property names read, write and save one record object. The port
// owns the record, passes the list, add, update and delete operations on to it, and finds each
// name in the property table given at construction. Reading, writing and asking for a column's
// size share that lookup, so a name missing from the table throws in all three.
template <class Record>
class RecordPort final : public kit::MasterRecordPort {
public:
    // A property, the member it is and the column of the record's table
    // that holds it.
    struct Property {
        const char* name;
        std::string Record::*member;
        const char* column;
    };
    using Check = std::function<std::int32_t(Record&)>;

    RecordPort(std::unique_ptr<Record> record, std::vector<Property> properties, Check check)
        : record_(std::move(record)), properties_(std::move(properties)), check_(std::move(check))
    {
    }

    Record& object() { return *record_; }

    std::int32_t list() override { return record_->GetDatList(); }
    std::int32_t add() override { return record_->AddNew(); }
    std::int32_t update() override { return record_->Update(); }
    std::int32_t remove() override { return record_->Delete(); }
    // With no check function the answer is 1; otherwise the function's own result is passed on.
    std::int32_t useCheck() override { return check_ ? check_(*record_) : 1; }
    std::int32_t rowsChanged() const override { return record_->RowsChanged; }
    bool itemExist() const override { return record_->ItemExist; }
    void clearItemExist() override { record_->ItemExist = false; }
    std::string get(std::string_view name) const override { return (*record_).*property(name).member; }
    void set(std::string_view name, const std::string& value) override
    {
        // The requires test drops this block for a record class without the member, which would
        // not compile otherwise. Any non-empty value counts as true, even "0".
        if constexpr (requires { record_->KeepPassword; }) {
            if (name == "KeepPassword") {
                record_->KeepPassword = !value.empty();
                return;
            }
        }
        // Reached only for records without the member: the name is ignored here, because the
        // lookup below would throw.
        if (name == "KeepPassword") return;
        (*record_).*property(name).member = value;
    }
    std::size_t bytes(std::string_view name) const override { return record_->ColumnBytes(property(name).column); }

private:
    const Property& property(std::string_view name) const
    {
        for (const Property& p : properties_)
            if (name == p.name) return p;
        throw std::logic_error("the master record has no property " + std::string(name));
    }

    std::unique_ptr<Record> record_;
    std::vector<Property> properties_;
    Check check_;
};

}  // namespace masters::screens
