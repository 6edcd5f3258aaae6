/*
 * Turns failure numbers into Japanese descriptions and into exceptions. raiseFailure() builds a
 * FailureError from the number, which goes through Failure::fromNumber() and failureDescription()
 * to one constant table, built on first use. A number the table lacks is still a valid failure: it
 * keeps its number and takes the general text.
 */
#include "platform/failure.h"

#include <QHash>

namespace dez4 {

namespace {

// The FailureCode constants all have an entry here; a new one added without an entry would show
// the general text.
const QHash<int, QString> &descriptionTable() {
  // Our own Japanese texts, worded as the runtime reports these failures to
  // a Japanese user; the numbers are the runtime's.
  static const QHash<int, QString> table = {
      {3, QStringLiteral("Return に対応する GoSub がありません。")},
      {5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。")},
      {6, QStringLiteral("オーバーフローしました。")},
      {7, QStringLiteral("メモリが不足しています。")},
      {9, QStringLiteral("インデックスが有効範囲にありません。")},
      {10, QStringLiteral("この配列は固定されているか、または一時的にロックされています。")},
      {11, QStringLiteral("0 で除算しました。")},
      {13, QStringLiteral("型が一致しません。")},
      {14, QStringLiteral("文字列領域が不足しています。")},
      {28, QStringLiteral("スタック領域が不足しています。")},
      {35, QStringLiteral("Sub または Function が定義されていません。")},
      {48, QStringLiteral("DLL の読み込み中にエラーが発生しました。")},
      {51, QStringLiteral("内部エラーです。")},
      {52, QStringLiteral("ファイル名または番号が不正です。")},
      {53, QStringLiteral("ファイルが見つかりません。")},
      {54, QStringLiteral("ファイル モードが不正です。")},
      {55, QStringLiteral("ファイルは既に開かれています。")},
      {57, QStringLiteral("デバイス I/O エラーです。")},
      {58, QStringLiteral("既に同名のファイルが存在しています。")},
      {61, QStringLiteral("ディスクの空き容量が不足しています。")},
      {62, QStringLiteral("ファイルにこれ以上データがありません。")},
      {63, QStringLiteral("レコード番号が不正です。")},
      {67, QStringLiteral("ファイルが多すぎます。")},
      {68, QStringLiteral("デバイスが準備されていません。")},
      {70, QStringLiteral("アクセスが拒否されました。")},
      {71, QStringLiteral("ディスクが準備されていません。")},
      {75, QStringLiteral("パス名が無効です。")},
      {76, QStringLiteral("パスが見つかりません。")},
      {91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。")},
      {340, QStringLiteral("コントロール配列の要素が存在しません。")},
      {380, QStringLiteral("プロパティの値が不正です。")},
      {481, QStringLiteral("ピクチャが不正です。")},
  };
  return table;
}

}  // namespace

QString failureDescription(int number) {
  // 11 finds the division text, while 12 has no entry and gets the default.
  return descriptionTable().value(number, QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。"));
}

Failure Failure::fromNumber(int number) { return Failure{number, failureDescription(number)}; }

// failure_ is declared before what_ and so is initialised first; what_ must read the member, as
// the parameter has been moved from. Keeping the UTF-8 bytes in a member keeps the pointer from
// what() valid while the exception lives.
FailureError::FailureError(Failure failure)
    : failure_(std::move(failure)), what_(failure_.description.toUtf8()) {}

void raiseFailure(int number) { throw FailureError(number); }

}  // namespace dez4
