// The messages of moving through the records and printing them, which the print run and the record editor
// both show.
#pragma once

#include <string_view>

namespace varnel {

inline constexpr std::u32string_view kLastRecordPrintedMessage = U"最終レコードの印刷を完了しました。";
inline constexpr std::u32string_view kLastRecordMessage = U"最終レコードです。";
inline constexpr std::u32string_view kFirstRecordMessage = U"先頭レコードです。";
inline constexpr std::u32string_view kNoRecordMessage = U"対象のレコードがありません";
inline constexpr std::u32string_view kImportSettingsMessage = U"インポートの設定を行って下さい。";
inline constexpr std::u32string_view kPrintFailedMessage = U"印刷できませんでした。";

} // namespace varnel
