/*
 * Checks how a route text and a folder become the path of a .hy3 fare file.
 */
#include "route/fare_file_path.h"

#include <gtest/gtest.h>

namespace dez4 {
namespace {

// Leading blanks and zeros drop out and reading stops at the first character that is no digit, so
// "12a" gives 12; a text without a leading number gives 0.
TEST(FareFilePath, routeTextIsReadAsANumber) {
  const struct {
    const char *routeText, *number;
  } cases[] = {{"123", "123"}, {"00123", "123"}, {"", "0"},      {"00000", "0"},    {"7", "7"},
               {"12a", "12"},  {"abc", "0"},     {" 012", "12"}, {"99999", "99999"}};
  for (const auto &c : cases)
    EXPECT_EQ(routeNumberText(QString::fromLatin1(c.routeText)), QString::fromLatin1(c.number))
        << "route text \"" << c.routeText << '"';
}

// Either slash at the end counts as a separator. An empty folder gets none, since "/123.hy3" would
// point at the root.
TEST(FareFilePath, separatorIsAddedOnlyWhenMissing) {
  const struct {
    const char *folder, *path;
  } cases[] = {{"", "123.hy3"},
               {"data", "data/123.hy3"},
               {"data/", "data/123.hy3"},
               {"C:\\Fare\\", "C:\\Fare\\123.hy3"},
               {"/srv/fare", "/srv/fare/123.hy3"}};
  for (const auto &c : cases) {
    EXPECT_EQ(fareFilePath(QString::fromLatin1(c.folder), QStringLiteral("00123")),
              QString::fromLatin1(c.path))
        << "folder \"" << c.folder << '"';
  }
}

}  // namespace
}  // namespace dez4
