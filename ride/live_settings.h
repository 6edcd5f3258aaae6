#pragma once

// The live ride's settings in the block of our own (docs/settings-file.md).
// The access key is a secret: the settings file becomes owner-only, and the
// key never appears in a message. DEZ4_FEED_KEY in the environment, when
// set, is used instead of the stored key.

#include "settings/own_settings.h"

namespace dez4::own {

inline constexpr OwnText kRideLiveUrl{"ride.liveUrl", "", 2048};
inline constexpr OwnNumber kRideLivePoll{"ride.livePoll", 15, 1, 120};  // seconds between polls
inline constexpr OwnSecret kRideLiveKey{"ride.liveKey"};
inline constexpr OwnText kRideLiveKeyHost{"ride.liveKeyHost", "", 255};  // empty: the feed's host
inline constexpr OwnText kRideLiveKeyName{"ride.liveKeyName", "x-api-key", 64};
inline constexpr OwnFlag kRideLiveKeyInQuery{"ride.liveKeyInQuery", false};  // else a header

}  // namespace dez4::own

namespace dez4 {
inline constexpr char kFeedKeyVariable[] = "DEZ4_FEED_KEY";
}  // namespace dez4
