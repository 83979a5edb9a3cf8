// The suite's numbered texts and the library's own captions: the one place
// where they are written down. Texts are UTF-8 here; callers get them in
// the system code page.
#pragma once

#include <cstdint>

namespace yvlib::catalogue {

// The text of a number, or nullptr when the catalogue has none.
const char* text(std::uint16_t number);

// Numbers the library itself uses.
enum : std::uint16_t {
    kAboutText = 30060,
    kNumberFormat = 30078,  // a numeric extra of an error box, filled with the number + 1
    kQuestionTitle = 30089,
    kNoTmpBuffer = 40003,
    kCopyReadFailed = 40015,
    kCopyWriteFailed = 40016,
    kTmpFileFailed = 40044,
};

// Captions of the library's dialogs.
inline constexpr const char* kErrorTitle = "エラー";
inline constexpr const char* kConfirmTitle = "確認";
inline constexpr const char* kPasswordTitle = "パスワード";
inline constexpr const char* kPasswordLabel = "パスワードを入力してください";
inline constexpr const char* kNewPasswordLabel = "新しいパスワード";
inline constexpr const char* kPasswordTooLong = "パスワードは19バイト以内で入力してください。";
inline constexpr const char* kFolderTitle = "フォルダの選択";
inline constexpr const char* kOdbcTitle = "ODBC エラー";
inline constexpr const char* kAboutTitle = "バージョン情報";
inline constexpr const char* kVersion = "Version 4.3";
inline constexpr const char* kLanguageJapanese = "日本語";
inline constexpr const char* kOpenTitle = "ファイルを開く";
inline constexpr const char* kSaveTitle = "名前を付けて保存";
inline constexpr const char* kAllFiles = "すべてのファイル (*)";
// An error box of a number the catalogue has no text for names the number,
// so that the user can still say which error it was.
inline constexpr const char* kUntextedError = "エラーが発生しました。(メッセージ番号 %u)";

}  // namespace yvlib::catalogue
