// The property list lines of the options dialog, from what a plug-in reports.
#include <gtest/gtest.h>

#include "ticket/plugin_property_list.h"

namespace dez4 {
namespace {

// The what text names the case in a failure message. The lines are compared as one whole list, so
// their order and number count as much as their wording.
struct PropertyCase {
  const char *what;
  PlgInfo info;
  QStringList lines;
};

// Value-initialises the struct first, so a field that a case does not name is 0. The fields come
// as member pointers, which lets a case list just the ones it sets; if one is listed twice, the
// later value stays.
PlgInfo infoWith(std::initializer_list<std::pair<std::int32_t PlgInfo::*, std::int32_t>> fields) {
  PlgInfo info{};
  for (const auto &[field, value] : fields) info.*field = value;
  return info;
}

// The four bar code details stand between the bar code line and the company line and need
// CanBarcode to be exactly 1: the last two cases expect ten lines, the first two six, although the
// second has a BarcodeCount of 4. The company line follows CorpCount: 0 gives 不可, while 1, 3 and 7
// give 可能. The last case leaves BarcodeCount at 0 and still expects its line, with 0 in it.
TEST(PluginPropertyList, linesForATableOfPlugins) {
  const PropertyCase cases[] = {
      {"date and time, no bar codes, three companies",
       infoWith({{&PlgInfo::CanDate, 1}, {&PlgInfo::CanTime, 1}, {&PlgInfo::CorpCount, 3}}),
       {QStringLiteral("日付の印字 ---> 可能"), QStringLiteral("時刻の印字 ---> 可能"),
        QStringLiteral("系統番号の印字 ---> 不可"), QStringLiteral("停名の印字 ---> 不可"),
        QStringLiteral("バーコード印字 ---> 不可"), QStringLiteral("社名切り替え:---> 可能")}},
      {"a capability other than exactly 1 counts as none",
       infoWith({{&PlgInfo::CanDate, 2},
                 {&PlgInfo::CanBarcode, 2},
                 {&PlgInfo::BarcodeCount, 4},
                 {&PlgInfo::CorpCount, 0}}),
       {QStringLiteral("日付の印字 ---> 不可"), QStringLiteral("時刻の印字 ---> 不可"),
        QStringLiteral("系統番号の印字 ---> 不可"), QStringLiteral("停名の印字 ---> 不可"),
        QStringLiteral("バーコード印字 ---> 不可"), QStringLiteral("社名切り替え:---> 不可")}},
      {"bar codes by route number and direction flag",
       infoWith({{&PlgInfo::CanRouteNo, 1},
                 {&PlgInfo::CanStopName, 1},
                 {&PlgInfo::CanBarcode, 1},
                 {&PlgInfo::BarcodeCount, 2},
                 {&PlgInfo::RouteMax, 999},
                 {&PlgInfo::BarcodeRouteMode, 0},
                 {&PlgInfo::StopRangeMin, -3},
                 {&PlgInfo::StopRangeMax, 150},
                 {&PlgInfo::CorpCount, 1}}),
       {QStringLiteral("日付の印字 ---> 不可"), QStringLiteral("時刻の印字 ---> 不可"),
        QStringLiteral("系統番号の印字 ---> 可能"), QStringLiteral("停名の印字 ---> 可能"),
        QStringLiteral("バーコード印字 ---> 可能"), QStringLiteral("バーコード本数 ---> 2"),
        QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"),
        QStringLiteral("設定可能な系統範囲 ---> 1 ～ 999"), QStringLiteral("停留所認識範囲 ---> -3 ～ 150"),
        QStringLiteral("社名切り替え:---> 可能")}},
      {"bar codes by serial numbering",
       infoWith({{&PlgInfo::CanBarcode, 1},
                 {&PlgInfo::BarcodeRouteMode, 1},
                 {&PlgInfo::RouteMax, 12000},
                 {&PlgInfo::StopRangeMin, 1},
                 {&PlgInfo::StopRangeMax, 99},
                 {&PlgInfo::CorpCount, 7}}),
       {QStringLiteral("日付の印字 ---> 不可"), QStringLiteral("時刻の印字 ---> 不可"),
        QStringLiteral("系統番号の印字 ---> 不可"), QStringLiteral("停名の印字 ---> 不可"),
        QStringLiteral("バーコード印字 ---> 可能"), QStringLiteral("バーコード本数 ---> 0"),
        QStringLiteral("バーコード系統方式 ---> 連番式"),
        QStringLiteral("設定可能な系統範囲 ---> 1 ～ 12000"), QStringLiteral("停留所認識範囲 ---> 1 ～ 99"),
        QStringLiteral("社名切り替え:---> 可能")}},
  };
  for (const PropertyCase &c : cases) EXPECT_EQ(pluginPropertyLines(c.info), c.lines) << c.what;
}

}  // namespace
}  // namespace dez4
