// The texts that records and screens both show, each once: the screens'
// kit and the records take them from here.
#pragma once

namespace values {

inline constexpr const char* kRequired = "必須なデータを入力してください。";
inline constexpr const char* kDigitsOnly = "半角数字を入力してください。";
inline constexpr const char* kSingleByteOnly = "半角文字だけを入力してください。";
inline constexpr const char* kRecordGone =
    "このデータは既に削除されています。画面を開き直してから入力してください。";

}  // namespace values
