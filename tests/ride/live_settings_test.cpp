// The live ride's settings that become the request's own text: read from
// the settings file's block only when they can be nothing more.
#include "ride/live_settings.h"

#include <gtest/gtest.h>

#include "settings/own_settings_block.h"

namespace dez4 {
namespace {

// The settings as a settings file's block holding these values brings them.
void load(OwnSettings &own, std::initializer_list<std::pair<const char *, QByteArray>> values) {
  OwnEntries entries;
  for (const auto &[key, value] : values) entries.insert(QByteArray(key), {value, false});
  // The entries go through encodeOwnBlock and back through decodeOwnBlock, so setEntries gets what
  // decoding a block yields, not the hand-built entries.
  own.setEntries(decodeOwnBlock(encodeOwnBlock(entries)));
}

TEST(LiveSettingsTest, AKeyNameOrKeyWithALineBreakIsRefusedNamingItsSetting) {
  const struct {
    const char *what;
    const char *key;
    // A QByteArray rather than a char pointer, because the NUL case needs its explicit length of
    // 3: built from the bare literal, the value would end at "k" and the case would test an
    // ordinary key.
    QByteArray stored;
    // The same name can pass or fail by this flag: "acl:consumerKey" is accepted as a query
    // parameter but refused as a header name, where a colon ends the name.
    bool inQuery;
    const char *refusedKey;  // "": used as stored
  } cases[] = {
      {"a header name", "ride.liveKeyName", "X-Api-Key", false, ""},
      {"a parameter name of any printable text", "ride.liveKeyName", "acl:consumerKey", true, ""},
      {"a second header behind CR LF", "ride.liveKeyName", "X-Key\r\nX-Injected: yes", false,
       "ride.liveKeyName"},
      {"the same in the query", "ride.liveKeyName", "X-Key\r\nX-Injected: yes", true, "ride.liveKeyName"},
      {"a bare LF", "ride.liveKeyName", "X-Key\nX-Injected: yes", false, "ride.liveKeyName"},
      {"an empty name", "ride.liveKeyName", "", false, "ride.liveKeyName"},
      {"a header name that is no token", "ride.liveKeyName", "acl:consumerKey", false, "ride.liveKeyName"},
      {"a key with a second header", "ride.liveKey", "k\r\nX-Injected: yes", false, "ride.liveKey"},
      {"a key with a NUL", "ride.liveKey", QByteArray("k\0x", 3), false, "ride.liveKey"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    OwnSettings own;
    // The case's own entry comes last and repeats one of the keys above it, so it must replace
    // that default when load() inserts it. The other settings keep acceptable values, which leaves
    // one possible cause for a refusal.
    load(own, {{"ride.liveKey", "key-0123456789"},
               {"ride.liveKeyName", "x-my-key"},
               {"ride.liveKeyInQuery", c.inQuery ? "1" : "0"},
               {c.key, c.stored}});
    const QString refusal = liveKeySettingsRefusal(own);
    if (!*c.refusedKey) {
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
      EXPECT_EQ(own.value(own::kRideLiveKeyName).toUtf8(), c.stored);
      continue;
    }
    EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.refusedKey))) << refusal.toStdString();
    // The message may name the setting but must not repeat what was stored, neither the injected
    // text nor, in the name cases, the default key's digits.
    EXPECT_FALSE(refusal.contains(QStringLiteral("Injected")));
    EXPECT_FALSE(refusal.contains(QStringLiteral("0123456789")));
    // What is read is never the line break.
    EXPECT_FALSE(own.value(own::kRideLiveKeyName).contains(QLatin1Char('\n')));
    EXPECT_FALSE(own.value(own::kRideLiveKey).contains(QLatin1Char('\n')));
  }
}

TEST(LiveSettingsTest, AFeedAddressIsReadOnlyWhenItIsOne) {
  const struct {
    QByteArray stored;
    // True also for the empty address, which counts as not set and brings no refusal.
    bool read;
  } cases[] = {
      {"https://api.example.jp/gtfs-rt?route=3", true},
      {"http://127.0.0.1:8080/feed", true},
      {"", true},
      {"https://api.example.jp/feed\r\nX-Injected: yes", false},
      {"https://api.example.jp/a b", false},
      {"file:///etc/passwd", false},
      {"https:///nohost", false},
      {"not a url", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    OwnSettings own;
    load(own, {{"ride.liveUrl", c.stored}});
    // A refused address reads as empty, just like one not set; only the refusal text checked next
    // tells the two apart.
    EXPECT_EQ(own.value(own::kRideLiveUrl), c.read ? QString::fromUtf8(c.stored) : QString());
    EXPECT_EQ(own.refusal(own::kRideLiveUrl).isEmpty(), c.read)
        << own.refusal(own::kRideLiveUrl).toStdString();
    if (!c.read) {
      EXPECT_TRUE(own.refusal(own::kRideLiveUrl).contains(QStringLiteral("ride.liveUrl")));
    }
  }
}

}  // namespace
}  // namespace dez4
