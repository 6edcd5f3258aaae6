#pragma once

#include <QtGlobal>

namespace dez4 {

// What the board's server allows a client: how many connections, how large a
// request, how long it may take. The program uses the defaults; a test
// shrinks the times so that it never waits them out.
struct ServerLimits {
  // Connections of every kind at once (the places kept for keyed pages, see
  // keyedReserve, aside).
  int maxConnections = 64;
  // Of those, connections that have not become a page's WebSocket yet (a
  // page being fetched, or a client that has not finished its request): so
  // that half-sent requests cannot take the places of the pages.
  int maxPlainConnections = 16;
  // The share of those one client address may hold, loopback as much as any:
  // one client cannot take every place of the pages being fetched.
  int maxPlainPerAddress = 4;
  // Plain places beyond those, kept for the connections that bring a key
  // (the operator's page or the stop page): a request without one that
  // comes in such a place is refused, so that clients of several addresses
  // holding every plain place still leave the operator a way in.
  int keyedReserve = 4;
  // The board pages' WebSockets (those opened without a key) one client
  // address may hold. Every WebSocket takes one of the places left by the
  // plain ones, so that a new page can always start.
  int maxBoardSocketsPerAddress = 16;
  // Refused connections being told so (a 503 sent, what they send read and
  // dropped until they close); one beyond them is closed without a word.
  int maxRefusing = 16;
  // When a refused page is told to try again.
  int retryAfterSeconds = 5;
  // The request line and header block together; a longer one gets a 431.
  int maxRequestHeadBytes = 16 * 1024;
  // A connection that has not sent a whole request by then is closed.
  int requestTimeoutMs = 10'000;
  // A kept-alive connection with no new request by then is closed.
  int keepAliveTimeoutMs = 30'000;
  // A page's WebSocket is pinged this often; one that has not answered the
  // last ping by the next is closed.
  int pingIntervalMs = 15'000;
  // A WebSocket being closed by the server is dropped if its page has not
  // answered the close by then.
  int closeGraceMs = 2'000;
  // The largest message a page may send; a larger one closes its connection.
  int maxMessageBytes = 4096;
  // Presses of the operator pages waiting while one runs; a page pressing
  // beyond them is told the panel is busy.
  int maxWaitingPresses = 32;
  // What may be queued for a page that does not read: past behindBytes it
  // is sent nothing more until fewer than caughtUpBytes are left.
  qint64 behindBytes = 2 * 1024 * 1024;
  qint64 caughtUpBytes = 256 * 1024;
  // What a page's socket reads ahead of the server's handling; it bounds
  // the pongs one read of a page's pings can queue.
  qint64 readAheadBytes = 64 * 1024;
};

}  // namespace dez4
