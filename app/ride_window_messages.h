#pragma once

// The ride's messages as the 運行 window shows them. Some come from the
// libraries below the ride in their own English (gpsd's client library, the
// network's errors); each such text is said in Japanese, with the library's
// words kept in parentheses for whoever looks the problem up.

#include <QString>

namespace dez4 {

QString rideMessageInJapanese(const QString &message);

}  // namespace dez4
