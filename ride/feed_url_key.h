#pragma once

// Many operators hand out their feed's address with the access key in it
// (…?acl:consumerKey=…, …?key=…). Such a key is taken out of the address,
// so that it is kept as the secret it is and never shown with the address.

#include <QUrl>
#include <optional>

#include "ride/realtime_fetcher.h"

namespace dez4 {

struct KeyedFeedUrl {
  QUrl url;           // the address without the key
  FeedAccessKey key;  // sent back as the same query parameter, to that host only
};

// The first query parameter whose name says it holds a key or token
// (key, apikey, consumerKey, access_token, subscription-key, secret …).
std::optional<KeyedFeedUrl> takeKeyFromUrl(const QUrl &url);

}  // namespace dez4
