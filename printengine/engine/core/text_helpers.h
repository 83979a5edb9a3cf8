// Unit conversion between label lengths (0.1 mm) and printer dots, and the
// fixed-length text routines that every field value of the engine rests
// on. Texts are system-code-page bytes; a destination holds n bytes and a
// terminator at n, and no routine allocates.
#pragma once

#include <cstdint>

namespace printengine {

// At the head density of the initialised printer (dots per 10 mm), halves
// away from zero.
std::int16_t PrtMmToDotFnSW(std::int16_t tenthsMm);
std::int16_t PrtDotToMmFnSW(std::int16_t dots);

char* CopyStrNFnPCH(char* destination, const char* source, std::uint16_t n);
std::uint16_t FillStrNFnUW(char* buffer, char character, std::uint16_t n);
void ZeroPadLeftFnV(char* destination, const char* text, std::uint16_t n);
void StripLeadZerosFnV(char* destination, const char* text, std::uint16_t n);
void TrimLeftFnV(char* destination, const char* text, std::uint16_t n);
void TrimRightFnV(char* destination, const char* text, std::uint16_t n);
void PadLeftFnV(char* destination, const char* text, std::uint16_t n);
void PadRightFnV(char* destination, const char* text, std::uint16_t n);
void InsertThousandsSepFnV(char* destination, const char* text, std::uint16_t n);
void RemoveThousandsSepFnV(char* destination, const char* text, std::uint16_t n);
// classes: 0x1 A-Z, 0x2 a-z, 0x4 0-9.
void RandomStringFnV(char* destination, std::uint16_t classes, std::uint16_t n);
char* NumToHexStrFnPCH(double number, char* destination);
char* NumToBase36StrFnPCH(double number, char* destination);
double HexStrToNumFnDB(const char* text);
double Base36StrToNumFnDB(const char* text);
void ZenToHanStrFnV(char* destination, const char* text, std::uint16_t n);
void HanToZenStrFnV(char* destination, const char* text, std::uint16_t n);

// The thousands separator: the first character of the locale's, or ','
// where the locale has none.
char thousandsSeparator();

}  // namespace printengine
