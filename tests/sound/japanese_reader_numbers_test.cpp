// Numbers the reader must take whole: times past midnight as a timetable
// writes them, a fare with two thousands separators, and digits before 万.
#include <gtest/gtest.h>

#include "sound/japanese_reader.h"

namespace dez4 {
namespace {

TEST(JapaneseReaderNumbers, timesPastMidnightFaresWithSeparatorsAndManAreReadWhole) {
  const std::unique_ptr<JapaneseReader> reader = JapaneseReader::create();
  ASSERT_NE(reader, nullptr) << "the UTF-8 IPADIC dictionary is not installed";
  const struct {
    const char *text;
    const char *reading;
  } cases[] = {
      {"24:10", "にじゅうよじじゅっぷん"},
      {"24:00", "にじゅうよじ"},
      {"24:10発", "にじゅうよじじゅっぷんはつ"},
      {"123,456円", "じゅうにまんさんぜんよんひゃくごじゅうろくえん"},
      {"123,456", "じゅうにまんさんぜんよんひゃくごじゅうろく"},
      {"15万人", "じゅうごまんにん"},
      {"15万", "じゅうごまん"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(reader->reading(QString::fromUtf8(c.text)).toStdString(), std::string(c.reading)) << c.text;
}

}  // namespace
}  // namespace dez4
