/*
 * Checks the parts of remote access that need no running server: the access key, the parser for
 * the address to serve on and the parser for panel messages. They are plain calls without shared
 * state, mostly driven by tables in which each wrong input sits close to a right one. Both parsers
 * return an optional, so refusal means an empty result.
 */
#include <gtest/gtest.h>

#include "remote/access_key.h"
#include "remote/panel_command.h"
#include "remote/serve_address.h"

namespace dez4::test {
namespace {

TEST(AccessKey, isAFreshRandom128BitKeyAtEveryStart) {
  // Two default-built keys must differ, so the constructor draws a new one each time. The 32
  // digits at four bits each make the 128 bits.
  const AccessKey first, second;
  EXPECT_EQ(first.hex().size(), 32);
  EXPECT_NE(first.hex(), second.hex());
  for (char c : first.hex()) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

TEST(AccessKey, matchesOnlyTheWholeKey) {
  const AccessKey key = AccessKey::fromHex("0123456789abcdef0123456789abcdef");
  struct Case {
    const char *text;
    bool matches;
  };
  // After the exact key come upper case, a wrong first digit, a wrong last digit, one digit short,
  // one too many and nothing. Case counts although both spellings mean the same number.
  const Case cases[] = {
      {"0123456789abcdef0123456789abcdef", true},
      {"0123456789ABCDEF0123456789ABCDEF", false},
      {"1123456789abcdef0123456789abcdef", false},
      {"0123456789abcdef0123456789abcdee", false},
      {"0123456789abcdef0123456789abcde", false},
      {"0123456789abcdef0123456789abcdef0", false},
      {"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(key.matches(QByteArrayView(c.text)), c.matches) << c.text;
}

TEST(ServeAddress, readsPortAndOptionalAddress) {
  struct Case {
    const char *text;
    const char *address;
    quint16 port;
    bool loopback;
  };
  const Case cases[] = {
      {"8080", "127.0.0.1", 8080, true},
      {"0", "127.0.0.1", 0, true},
      {"localhost:81", "127.0.0.1", 81, true},
      {"0.0.0.0:80", "0.0.0.0", 80, false},
      {"192.168.1.5:65535", "192.168.1.5", 65535, false},
      {"[::1]:9000", "::1", 9000, true},
      {"[::]:9000", "::", 9000, false},
  };
  for (const Case &c : cases) {
    const std::optional<ServeAddress> parsed = parseServeAddress(QString::fromLatin1(c.text));
    // Must be an ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->address, QHostAddress(QString::fromLatin1(c.address))) << c.text;
    EXPECT_EQ(parsed->port, c.port) << c.text;
    EXPECT_EQ(parsed->isLoopback(), c.loopback) << c.text;
  }
}

TEST(ServeAddress, refusesWhatIsNoAddressAndPort) {
  // Among these are 65536, one more than 16 bits hold, spaces that a lenient number parser would
  // skip, an IPv6 address without brackets, an IPv4 address with them, and a host name, which is
  // refused although localhost is accepted.
  for (const char *text :
       {"", "65536", "-1", "abc", " 80", "80 ", "1.2.3.4:", ":80", "::1:80", "[::1]",
        "[::1]:", "[1.2.3.4]:80", "example.com:80", "1.2.3.4:80x", "1.2.3.4:8:80", "999999"})
    EXPECT_FALSE(parseServeAddress(QString::fromLatin1(text))) << text;
}

TEST(PanelMessage, namesOneButtonOfThePanel) {
  const std::pair<const char *, PanelCommand> cases[] = {
      {R"({"press":"forward"})", PanelCommand::StopForward},
      {R"({"press":"back"})", PanelCommand::StopBack},
      {R"({"press":"clear"})", PanelCommand::DisplayClear},
      {R"({"press":"tapeStop"})", PanelCommand::TapeStop},
      {R"({"press":"backlight2"})", PanelCommand::BacklightOn2},
      {R"({"press":"key0"})", PanelCommand::Key0},
      {R"({"press":"key9"})", PanelCommand::Key9},
      {R"({"press":"route"})", PanelCommand::KeyRoute},
      {R"({"press":"section"})", PanelCommand::KeySection},
      {R"( { "press" : "reset" } )", PanelCommand::KeypadReset},
  };
  // An empty optional is unequal to any command, so a refused message fails here as well.
  for (const auto &[text, command] : cases) EXPECT_EQ(parsePanelMessage(text), command) << text;
}

TEST(PanelMessage, anythingElseIsNoCommand) {
  // Names are matched with their case, the object may hold nothing besides press, and nothing may
  // follow it. Thus key10 does not pass as key1 with something left over.
  const char *cases[] = {"",
                         "{",
                         "[]",
                         "null",
                         R"("forward")",
                         R"({"press":1})",
                         R"({"press":"Forward"})",
                         R"({"Press":"forward"})",
                         R"({"press":"forward","x":1})",
                         R"({"press":"key10"})",
                         R"({"press":"forward"} {"press":"back"})",
                         R"({"press":["forward"]})",
                         R"({})"};
  for (const char *text : cases) EXPECT_FALSE(parsePanelMessage(text)) << text;
  // The length is given because the text has a zero byte inside; taken as a C string it would end
  // there and never test that byte.
  EXPECT_FALSE(parsePanelMessage(QByteArray("{\"press\":\"forward\0\"}", 21)));
}

}  // namespace
}  // namespace dez4::test
