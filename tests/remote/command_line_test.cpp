/*
 * Checks how the program's arguments are turned into options. A good line fills in the serve
 * target, the key renewal or the help request; a bad one yields only an error text and none of
 * these. The usage text is checked in both of its languages.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace dez4::test {
namespace {

// Splits at spaces and drops empty pieces, so an argument that itself contains a space cannot be
// written this way.
QStringList words(const char *text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }

TEST(CommandLine, readsEachOptionSpacedOrJoined) {
  EXPECT_FALSE(parseCommandLine({}).serve);
  EXPECT_TRUE(parseCommandLine({}).error.isEmpty());

  const CommandLine spaced = parseCommandLine(words("--serve 8080"));
  // serve is optional, so the ASSERT has to stop the test before the value is dereferenced.
  ASSERT_TRUE(spaced.serve);
  EXPECT_EQ(spaced.serve->port, 8080);
  EXPECT_FALSE(spaced.newKey);
  const CommandLine joined = parseCommandLine(words("--serve=0.0.0.0:81 --new-key"));
  ASSERT_TRUE(joined.serve);
  EXPECT_EQ(joined.serve->address, QHostAddress(QHostAddress::AnyIPv4));
  EXPECT_TRUE(joined.newKey);
  EXPECT_TRUE(parseCommandLine(words("--new-key --serve 1")).newKey);
  EXPECT_TRUE(parseCommandLine(words("--help")).help);
  EXPECT_TRUE(parseCommandLine(words("--serve 1 --help")).help);
}

TEST(CommandLine, anyMistakeIsAUsageErrorThatStartsNothing) {
  // Valid options do not save a line with a mistake in it. --new-key is refused without --serve,
  // and "--serve= 80" splits into an empty joined value and a stray word.
  for (const char *wrong :
       {"--serve", "--serve x", "--serve 80 81", "8080", "--verbose", "--serve 1 --serve 2", "--new-key",
        "--help=1", "--new-key=yes --serve 1", "-h", "--serve= 80"}) {
    const CommandLine line = parseCommandLine(words(wrong));
    EXPECT_FALSE(line.error.isEmpty()) << wrong;
    EXPECT_FALSE(line.serve) << wrong;
    EXPECT_FALSE(line.help) << wrong;
    EXPECT_FALSE(line.newKey) << wrong;
  }
  EXPECT_TRUE(parseCommandLine(words("--serve 1 --verbose")).error.contains(QStringLiteral("--verbose")));
}

TEST(CommandLine, usageNamesEveryOptionInJapaneseAndEnglish) {
  const QString usage = commandLineUsage();
  for (const char *text : {"使い方: dez4 [--serve [アドレス:]ポート]", "usage: dez4 [--serve [ADDRESS:]PORT]",
                           "--new-key", "新しい鍵", "makes a new key", "--help", "operator-key"})
    EXPECT_TRUE(usage.contains(QString::fromUtf8(text))) << text;
}

}  // namespace
}  // namespace dez4::test
