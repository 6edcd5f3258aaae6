#pragma once

// Decodes a fetched feed on a worker thread, so that a large feed never holds
// the GUI thread (the board and its scroll) while it is parsed. The result
// comes back in the application's (GUI) thread through its event loop;
// nothing comes once the receiver is gone.

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

#include "ride/realtime_feed.h"

namespace dez4 {

// The filter, when given, says whose stop times are kept.
void decodeRealtimeFeedInBackground(QByteArray body, QObject *receiver,
                                    std::function<void(RealtimeFeedResult)> done,
                                    std::shared_ptr<const RealtimeStopFilter> keepStopsOf = {});

}  // namespace dez4
