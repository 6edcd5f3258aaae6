/*
 * Turns a plug-in's record into display lines in a fixed order: what it can print, its bar-code
 * details, and whether the company name can be switched. The four detail lines appear only when
 * CanBarcode is exactly 1, so the list has either six lines or ten.
 */
#include "ticket/plugin_property_list.h"

namespace dez4 {

namespace {

// A capability counts only when its field is exactly 1.
QString ability(std::int32_t field) {
  return field == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}

}  // namespace

QStringList pluginPropertyLines(const PlgInfo &info) {
  QStringList lines;
  lines << QStringLiteral("日付の印字 ") + ability(info.CanDate);
  lines << QStringLiteral("時刻の印字 ") + ability(info.CanTime);
  lines << QStringLiteral("系統番号の印字 ") + ability(info.CanRouteNo);
  lines << QStringLiteral("停名の印字 ") + ability(info.CanStopName);
  lines << QStringLiteral("バーコード印字 ") + ability(info.CanBarcode);
  if (info.CanBarcode == 1) {
    lines << QStringLiteral("バーコード本数 ---> ") + QString::number(info.BarcodeCount);
    // Only 1 selects the serial-number wording; every other value, 0 included, is listed as route
    // number plus direction flag.
    lines << QStringLiteral("バーコード系統方式 ") + (info.BarcodeRouteMode == 1
                                                          ? QStringLiteral("---> 連番式")
                                                          : QStringLiteral("---> 系統番号＋往復フラグ"));
    lines << QStringLiteral("設定可能な系統範囲 ") + QStringLiteral("---> 1 ～ ") +
                 QString::number(info.RouteMax);
    lines << QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.StopRangeMin) +
                 QStringLiteral(" ～ ") + QString::number(info.StopRangeMax);
  }
  // This field is a count, so ability() would not do: it would list a plug-in with three companies
  // as unable to switch.
  lines << QStringLiteral("社名切り替え:") +
               (info.CorpCount >= 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"));
  return lines;
}

}  // namespace dez4
