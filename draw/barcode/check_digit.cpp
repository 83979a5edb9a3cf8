// The check-digit rules that every symbology with a selectable check shares.
#include "draw/barcode.h"

namespace draw::barcode {

namespace {

// Sums wrap at 16 bits, as the check digits on stored labels were made.
struct Sum {
    uint16_t value = 0;
    void add(unsigned x) { value = static_cast<uint16_t>(value + x); }
};

// Positions counted from the right: the last value is position 0.
bool fromRightEven(int i, int count)
{
    return (count - 1 - i) % 2 == 0;
}

}  // namespace

uint16_t CheckDigit(int mode, int count, const uint8_t* v)
{
    Sum s;
    switch (mode) {
        case 1:  // GS1 modulo 10: weight 3 on the last value and every second one before it
            for (int i = 0; i < count; ++i) s.add((fromRightEven(i, count) ? 3u : 1u) * v[i]);
            return static_cast<uint16_t>((10 - s.value % 10) % 10);
        case 2:
            for (int i = 0; i < count; ++i) s.add(v[i]);
            return static_cast<uint16_t>(s.value % 7);
        case 3:  // Luhn: the digit sum of the doubled values
            for (int i = 0; i < count; ++i) s.add(fromRightEven(i, count) ? (2u * v[i]) % 10 + v[i] / 5 : v[i]);
            return static_cast<uint16_t>((10 - s.value % 10) % 10);
        case 4:  // weight 2 on every second value from the left
            for (int i = 0; i < count; ++i) s.add((i % 2 == 1 ? 2u : 1u) * v[i]);
            return static_cast<uint16_t>(s.value % 10);
        default:
            return kNoCheckDigit;
    }
}

}  // namespace draw::barcode
