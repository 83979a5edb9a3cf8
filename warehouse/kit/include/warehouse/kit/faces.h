// The font faces the screens' tables name.
#pragma once

namespace kit::face {

inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";

}  // namespace kit::face
