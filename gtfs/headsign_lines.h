#pragma once

// The opening and closing announcements of an imported route, made from the
// trip's headsign as a person says it. A headsign often carries its via list
// in brackets, 前橋駅前（総社神社・元総社・立川町通り 経由）行き, which read as
// it stands runs the destination into the list: the announcement says the
// destination first and the via list after it, brackets dropped:
// 「このバスは、前橋駅前行きです。総社神社、元総社、立川町通り経由です。」

#include <QString>
#include <QStringList>

namespace dez4 {

struct Headsign {
  QString destination;  // 行き / 行 taken off
  QStringList via;
};

// 前橋駅前（総社・元総社 経由）行き, 総社経由 前橋駅前行, Maebashi Sta. (via Soja
// Shrine / Motosoja): the destination and the places passed through.
Headsign parseHeadsign(const QString &headsign);

// ご乗車ありがとうございます。このバスは、〇〇行きです。△△、□□経由です。
QString japaneseOpening(const Headsign &headsign);
// This bus is bound for 〇〇, via △△ and □□. Empty without a destination.
QString englishOpening(const Headsign &headsign);
// 終点、〇〇です。ご乗車ありがとうございました。
QString japaneseLastStop(const QString &stop);
// This is the last stop, 〇〇. Thank you for riding. Empty without a name.
QString englishLastStop(const QString &englishStop);

}  // namespace dez4
