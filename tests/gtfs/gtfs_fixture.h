#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace dez4 {

// A small GTFS-JP feed made for the importer's tests, file name → bytes.
//
// Stops and zones, in the order of route 10 outbound:
//   S1 駅前 Z1 · S2 市役所前 Z1 · S3 "中央公園,東口" Z2 · S4 県立病院 Z3 · S5 緑町車庫 Z3
// S6 𠮷野台 (a character Shift-JIS lacks) lies in Z9, which no rule names;
// ST1 is the parent station of S1 (location_type 1).
// Route 10: T4 S1→S3 at 06:30, T1 and T2 S1→S5 at 07:00 and 08:00, T3 S5→S1 (direction 1) at 07:30.
// Route 2: T5 S3→S6→S4 at 09:00.
// Fares (yen): F1 200 within a zone; F2 250 between neighbouring zones (Z1–Z2,
// Z2–Z3); F3 300 between Z1 and Z3; F4 240 on route 10 for a ride that passes
// through exactly Z1, Z2 and Z3 (three contains_id rules); F5 150 on route 2
// from Z2 to Z3; F6 320 on route 10 for any ride from Z1 (never the cheapest).
// The cheapest fare that applies is charged.
QMap<QString, QByteArray> gtfsFixtureFeed();

// The older GTFS-JP layout of translations.txt (trans_id,lang,translation).
QByteArray gtfsFixtureOldTranslations();

// Writes the files into a folder; false when one cannot be written.
bool writeGtfsFolder(const QString &dir, const QMap<QString, QByteArray> &files);

// Writes the files into a zip archive, under the given folder inside it.
bool writeGtfsZip(const QString &path, const QMap<QString, QByteArray> &files, const QString &inner = {});

}  // namespace dez4
