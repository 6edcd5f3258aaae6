#pragma once

namespace dez4 {

// Under X, Qt hands a window's changed pixels to the server through shared
// memory and, before it paints the same place again, waits for a round trip
// to the server. The board's stop-name line paints the same few columns at
// every frame of its scroll (the rest is moved within the server), so that
// wait would be most of what a frame costs; sent over the connection
// instead, the few columns cost less. Call before the application object is
// made. A QT_XCB_NO_MITSHM the user set stands; other platforms ignore it.
void sendWindowUpdatesOverTheConnection();

}  // namespace dez4
