// CHashArray: the code-to-text table of the list screens. Keys and values
// are texts compared exactly; the spare integer names the grid column the
// table translates. It searches linearly: the lists are short.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace values {

// The items of code lists and combo boxes: "code：name" (a full-width colon).
inline constexpr std::string_view kComboColon = "：";
// The trimmed code before the colon; the whole text without one.
std::string ComboCode(std::string_view text);
// The trimmed name after the colon; the whole text without one.
std::string ComboName(std::string_view text);

class CHashArray {
public:
    CHashArray();
    // Empties the table and adds the items of a list such as
    // "0：しない,1：する"; returns the number of items minus 1.
    std::int32_t ImportElement(std::int32_t data, std::string_view list);
    std::int32_t AddElement(std::string_view key, std::string_view value);
    std::int32_t DeleteElement(std::string_view key);
    std::string GetValueNoEmpty(std::string_view key) const;
    bool GetValue(std::string_view key, std::string& value) const;
    std::int32_t GetSize() const { return count_; }
    std::int32_t GetHashData() const { return data_; }
    std::int32_t SetHashData(std::int32_t data);
    std::string Value(std::string_view key) const;

    // Room for elements (grows by 100).
    std::size_t capacity() const { return slots_.size(); }

private:
    struct Slot {
        bool used = false;
        std::string key, value;
    };
    static constexpr std::size_t kGrowth = 100;
    const Slot* find(std::string_view key) const;

    std::vector<Slot> slots_;
    std::int32_t count_ = 0;
    std::int32_t data_ = 0;
};

}  // namespace values
