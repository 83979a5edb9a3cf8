// The texts more than one screen shows in its boxes, each once.
#pragma once

#include "warehouse/values/messages.h"

namespace kit {

inline constexpr const char* kUnsavedQuestion = "変更のデータが保存されていません。保存しますか？";
using values::kDigitsOnly;
using values::kSingleByteOnly;
// A code holds letters and digits only, as the code filter lets through.
inline constexpr const char* kSymbolsInCode = "特殊な記号が含まれています。";
inline constexpr const char* kTooLarge = "入力した数字が大きすぎます！";
inline constexpr const char* kConfirmResultsQuestion =
    "確定したら実績数を変更できなくなります。確定してもよろしいですか？";
// After the name of a line a terminal changed while a result screen held it.
inline constexpr const char* kLineTakenTail =
    " は読み込んだ後に端末などで変更されました。何も書き込まれていません。伝票を読み直しました。";
inline constexpr const char* kDeleteRows = "指定したデータを削除します、よろしいですか？";
inline constexpr const char* kPrintList = "リストを印刷します、よろしいですか？";
// A list print of a grid without rows.
inline constexpr const char* kNoDataToPrint = "印刷対象のデータがありません!";
// A typed part code that the parts master does not hold.
inline constexpr const char* kNoSuchPart = "部品データが存在していないので、登録してください。";
// A typed lot number a line already holds; the lot's word is the plant's
// (values::UserFieldCaption).
inline constexpr const char* kLotExists = "指定のロットNoはすでに存在しています！";
// A stock search that found no row.
inline constexpr const char* kNoStockRows = "指定した条件を満たす在庫データがありません!";
// The instruction screens' questions and refusals over a whole order, and
// what follows the name of a line a terminal changed while it was held.
inline constexpr const char* kDeleteOrderQuestion = "指定した伝票を削除します、よろしいですか？";
inline constexpr const char* kCannotDeleteOrder = "削除できません。";
inline constexpr const char* kInstructionLineTaken =
    " は読み込んだ後に端末などで変更されました。何も保存されていません。伝票を読み直しました。";
// The first entry of a filter list: no filter.
inline constexpr const char* kDash = "----------";

}  // namespace kit
