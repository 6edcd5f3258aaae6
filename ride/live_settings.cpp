#include "ride/live_settings.h"

#include <QUrl>

#include "ride/realtime_fetcher_head.h"

namespace dez4 {

bool isFeedKeyNameText(QStringView text) { return !text.isEmpty() && isHttpFieldValue(text.toUtf8()); }

bool isFeedKeyText(QStringView text) { return isHttpFieldValue(text.toUtf8()); }

bool isFeedAddressText(QStringView text) {
  if (text.isEmpty()) return true;
  const QUrl url(text.toString(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QString liveKeySettingsRefusal(const OwnSettings &own) {
  if (const QString refusal = own.refusal(own::kRideLiveKeyName); !refusal.isEmpty()) return refusal;
  // A key from the environment is used instead of the stored one (the
  // fetcher refuses a bad one when it would send it).
  if (!qEnvironmentVariableIsSet(kFeedKeyVariable))
    if (const QString refusal = own.refusal(own::kRideLiveKey); !refusal.isEmpty()) return refusal;
  if (!own.value(own::kRideLiveKeyInQuery) && !isHttpToken(own.value(own::kRideLiveKeyName).toUtf8()))
    return OwnSettings::refusalMessage(own::kRideLiveKeyName.key,
                                       "ヘッダーで送るなら英数字と !#$%&'*+-.^_`|~ だけの名前");
  return {};
}

}  // namespace dez4
