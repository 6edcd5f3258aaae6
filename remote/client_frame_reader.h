#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace dez4 {

// Follows the frames a WebSocket's client sends, read by read, looking only
// at each frame's head: a client must mask every frame it sends, and a
// server must refuse one that is not (close 1002). Knows nothing of sockets.
class ClientFrameReader {
 public:
  struct Seen {
    // A frame without its mask came; nothing after it is read.
    bool unmasked = false;
    // Pings whose heads came in these bytes.
    int pings = 0;
  };

  // The next bytes of the stream, in the order they came.
  Seen read(QByteArrayView bytes);
  bool unmaskedSeen() const { return unmasked_; }

 private:
  // The head of the frame being read, while incomplete.
  QByteArray head_;
  // What is left of the current frame's mask and payload.
  quint64 bodyLeft_ = 0;
  bool unmasked_ = false;
};

}  // namespace dez4
