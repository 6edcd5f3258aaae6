// The names file as docs/names.md describes it: spaces around a field are
// dropped wherever they stand, and of several regional codes with no plain
// one, the choice does not depend on the order of the lines.
#include <gtest/gtest.h>

#include "route/stop_names.h"

namespace dez4 {
namespace {

TEST(StopNamesChoice, SpacesAroundAnyFieldAreDropped) {
  const struct {
    const char *file;
  } cases[] = {
      {"市役所前 ,en,City Hall\n"},
      {"市役所前,en ,City Hall\n"},
      {"市役所前, en,City Hall\n"},
      {" 市役所前,en, City Hall \n"},
      {"市役所前\t,en,City Hall\r\n"},
  };
  for (const auto &c : cases) {
    const StopNames names = StopNames::fromBytes(QByteArray(c.file));
    EXPECT_EQ(names.name(QStringLiteral("市役所前"), QStringLiteral("en")), QStringLiteral("City Hall"))
        << c.file;
  }
}

// Without "en", the regional code first in alphabetical order is used
// (en-GB before en-US), whichever line comes first.
TEST(StopNamesChoice, OfSeveralRegionalCodesTheFirstInAlphabeticalOrderIsUsed) {
  const struct {
    const char *file;
    const char *expected;
  } cases[] = {
      {"駅前,en-gb,Station Square\n駅前,en-us,Station Plaza\n", "Station Square"},
      {"駅前,en-us,Station Plaza\n駅前,en-gb,Station Square\n", "Station Square"},
      {"駅前,EN-US,Station Plaza\n駅前,En-Gb,Station Square\n", "Station Square"},
      {"駅前,en-us,Station Plaza\n駅前,en-gb,Station Square\n駅前,en,Station\n", "Station"},
      {"駅前,en-us,Station Plaza\n", "Station Plaza"},
  };
  for (const auto &c : cases) {
    const StopNames names = StopNames::fromBytes(QByteArray(c.file));
    EXPECT_EQ(names.name(QStringLiteral("駅前"), QStringLiteral("en")), QString::fromUtf8(c.expected)) << c.file;
  }
}

}  // namespace
}  // namespace dez4
