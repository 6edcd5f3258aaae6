/*
 * Rewrites the English error texts found in a ride message into Japanese and keeps the text around
 * them as it was. A table pairs each known English pattern with its Japanese wording, and the one
 * public function scans the message from left to right against it. The table is built once and
 * only read afterwards, so calls share no changing state.
 */
#include "app/ride_window_messages.h"

#include <QRegularExpression>
#include <vector>

namespace dez4 {

namespace {

struct Translation {
  QRegularExpression english;
  QString japanese;  // %1: what the English's group caught, where it has one
};

// Built on the first call and reused. Matching ignores case. Row order matters where two patterns
// match at the same place: the earlier row wins, so "unknown error while parsing JSON" has to stay
// above the bare "Unknown error".
const std::vector<Translation> &translations() {
  static const std::vector<Translation> table = [] {
    const auto p = [](const char *pattern) {
      return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
    };
    return std::vector<Translation>{
        // gpsd's client library.
        {p("can't connect to host/port pair"), QStringLiteral("gpsd が動いていないか、ホストかポートが違います")},
        {p("can't get host entry"), QStringLiteral("ホストが見つかりません")},
        {p("can't get service entry"), QStringLiteral("ポートが分かりません")},
        {p("can't get protocol entry"), QStringLiteral("通信の方式が使えません")},
        {p("can't create socket"), QStringLiteral("通信を始められません")},
        {p("no shared-memory segment or daemon not running"), QStringLiteral("gpsd が動いていません")},
        {p("attach failed for unknown reason"), QStringLiteral("gpsd につなげませんでした")},
        {p("unknown error while parsing JSON"), QStringLiteral("gpsd の返事が読めません")},
        // The network's errors.
        {p("Host (\\S+) not found"), QStringLiteral("ホスト %1 が見つかりません")},
        {p("Connection refused"), QStringLiteral("接続を断られました")},
        {p("Remote host closed connection"), QStringLiteral("相手が接続を切りました")},
        {p("Connection closed"), QStringLiteral("接続が切れました")},
        {p("Socket operation timed out"), QStringLiteral("時間内に応答がありませんでした")},
        {p("Operation canceled"), QStringLiteral("取りやめました")},
        {p("Network unreachable"), QStringLiteral("ネットワークにつながりません")},
        {p("Temporary network failure\\.?"), QStringLiteral("ネットワークが一時的に使えません")},
        {p("Network access is disabled\\.?"), QStringLiteral("ネットワークが使えない設定です")},
        {p("SSL handshake failed"), QStringLiteral("安全な接続（TLS）を始められませんでした")},
        {p("The certificate has expired"), QStringLiteral("サーバーの証明書の期限が切れています")},
        {p("The host name did not match any of the valid hosts for this certificate"),
         QStringLiteral("サーバーの証明書がこのホストのものではありません")},
        {p("The certificate is self-signed, and untrusted"),
         QStringLiteral("サーバーの証明書が信頼できません（自己署名）")},
        {p("Error transferring \\S+ - server replied: [^\\n)]*"), QStringLiteral("サーバーがエラーを返しました")},
        {p("Protocol \"([^\"]*)\" is unknown"), QStringLiteral("%1 は使えない方式です")},
        {p("Too many redirects"), QStringLiteral("転送が多すぎます")},
        {p("Insecure redirect"), QStringLiteral("安全でない転送先です")},
        {p("Unknown error"), QStringLiteral("原因不明のエラー")},
    };
  }();
  return table;
}

}  // namespace

QString rideMessageInJapanese(const QString &message) {
  // Every English text found, the earliest first where two overlap, each
  // replaced once: a Japanese text's parentheses are never looked at again.
  QString out;
  qsizetype at = 0;
  while (at < message.size()) {
    const Translation *best = nullptr;
    QRegularExpressionMatch bestMatch;
    for (const Translation &t : translations()) {
      // The search starts at the offset, but the positions it gives count from the start of the
      // message, so they can be compared and used for cutting directly.
      const QRegularExpressionMatch m = t.english.match(message, at);
      if (m.hasMatch() && (!best || m.capturedStart() < bestMatch.capturedStart())) {
        best = &t;
        bestMatch = m;
      }
    }
    // No known text is left: the rest is copied after the loop, so a message without any match
    // comes back unchanged.
    if (!best) break;
    QString japanese = best->japanese;
    // Only wordings whose pattern has a group hold a %1: "Host box not found" becomes "ホスト box
    // が見つかりません（Host box not found）".
    if (bestMatch.lastCapturedIndex() >= 1) japanese = japanese.arg(bestMatch.captured(1));
    out += message.mid(at, bestMatch.capturedStart() - at) + japanese + u'（' + bestMatch.captured() + u'）';
    // Each pattern needs at least one character, so the offset grows on every pass and the loop
    // ends.
    at = bestMatch.capturedEnd();
  }
  return out + message.mid(at);
}

}  // namespace dez4
