#pragma once

// The live ride's settings in the block of our own (docs/settings-file.md).
// The access key is a secret: the settings file becomes owner-only, and the
// key never appears in a message. DEZ4_FEED_KEY in the environment, when
// set, is used instead of the stored key.
//
// The address, the key and its name become the request's own text, so each
// is read only when it can be nothing more than that: a line break in a key
// name would otherwise make a header of its own.

#include <QString>
#include <QStringView>

#include "settings/own_settings.h"

namespace dez4 {

// A key's name as a setting: printable, no line break (a header's name must
// also be an HTTP token; a query parameter's is percent-encoded).
bool isFeedKeyNameText(QStringView text);
// A key as a setting: printable, no line break.
bool isFeedKeyText(QStringView text);
// A feed's address as a setting: none, or an http:// or https:// URL with a
// host, read strictly (no space, line break or other control character).
bool isFeedAddressText(QStringView text);

}  // namespace dez4

namespace dez4::own {

inline constexpr OwnText kRideLiveUrl{
    "ride.liveUrl", "", 2048, {isFeedAddressText, "http:// か https:// で始まる URL"}};
inline constexpr OwnNumber kRideLivePoll{"ride.livePoll", 15, 1, 120};  // seconds between polls
inline constexpr OwnSecret kRideLiveKey{"ride.liveKey", 1024, {isFeedKeyText, "改行や制御文字のない文字列"}};
inline constexpr OwnText kRideLiveKeyHost{"ride.liveKeyHost", "", 255};  // empty: the feed's host
inline constexpr OwnText kRideLiveKeyName{
    "ride.liveKeyName", "x-api-key", 64, {isFeedKeyNameText, "改行や制御文字のない名前"}};
inline constexpr OwnFlag kRideLiveKeyInQuery{"ride.liveKeyInQuery", false};  // else a header

}  // namespace dez4::own

namespace dez4 {

inline constexpr char kFeedKeyVariable[] = "DEZ4_FEED_KEY";

// Why the stored key settings cannot be used, naming the setting (a key
// name or key with a line break, a header name that is no HTTP token);
// empty when they can.
QString liveKeySettingsRefusal(const OwnSettings &own);

}  // namespace dez4
