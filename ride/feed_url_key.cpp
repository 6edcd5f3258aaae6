/*
 * Moves the first query parameter that looks like a credential, and has a value, out of a URL and
 * into a FeedAccessKey.
 */
#include "ride/feed_url_key.h"

#include <QUrlQuery>

namespace dez4 {

namespace {

bool namesAKey(const QString &name) {
  const QString n = name.toLower();
  // A part of the name is enough: acl:consumerKey becomes acl:consumerkey, which contains "key".
  return n.contains(QLatin1String("key")) || n.contains(QLatin1String("token")) ||
         n.contains(QLatin1String("secret")) || n.contains(QLatin1String("password"));
}

}  // namespace

std::optional<KeyedFeedUrl> takeKeyFromUrl(const QUrl &url) {
  if (!url.hasQuery()) return std::nullopt;
  QUrlQuery query(url);
  for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (value.isEmpty() || !namesAKey(name)) continue;
    KeyedFeedUrl keyed;
    keyed.key.value = value;
    keyed.key.name = name;
    keyed.key.host = url.host();
    keyed.key.place = FeedAccessKey::Place::Query;
    // With key=a&key=b both go, so no second value stays visible in the address; the key kept is
    // a.
    query.removeAllQueryItems(name);
    keyed.url = url;
    if (query.isEmpty())
      keyed.url.setQuery(QString());  // no bare "?" left behind
    else
      keyed.url.setQuery(query);
    return keyed;
  }
  return std::nullopt;
}

}  // namespace dez4
