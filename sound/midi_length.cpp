/*
 * Works out how long a MIDI file lasts by walking its events without playing them. midiSpan finds
 * the standard data, bare or in a RIFF wrapper; midiLengthSeconds then reads header and tracks
 * through Reader, gathers the tempo changes and the latest tick, and turns ticks into seconds.
 * standardMidiData uses the same search to hand out the bytes.
 */
#include "sound/midi_length.h"

#include <QList>
#include <QPair>
#include <algorithm>

namespace dez4 {

namespace {

// Reads stay between from and to: one past the end gives 0 and clears ok_, which is not set again,
// so several fields can be read before one test of ok(). The data is held by reference and must
// outlive the reader.
class Reader {
 public:
  Reader(const QByteArray &data, qsizetype from, qsizetype to) : data_(data), pos_(from), end_(to) {}
  bool atEnd() const { return pos_ >= end_; }
  bool ok() const { return ok_; }
  qsizetype pos() const { return pos_; }
  quint32 byte() {
    if (pos_ >= end_) {
      ok_ = false;
      return 0;
    }
    return quint8(data_[pos_++]);
  }
  quint32 peek() const { return pos_ < end_ ? quint8(data_[pos_]) : 0; }
  quint32 bigEndian(int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | byte();
    return value;
  }
  quint32 littleEndian(int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) value |= byte() << (8 * i);
    return value;
  }
  // Each byte carries seven bits, and a set high bit means another follows: 0x81 0x48 gives 1 << 7
  // | 0x48 = 200. A fourth byte that still asks for more is an error.
  quint32 variable() {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
      const quint32 b = byte();
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return value;
    }
    ok_ = false;
    return value;
  }
  void skip(quint32 count) {
    if (count > quint32(end_ - pos_)) ok_ = false;
    // Clamped, so a huge count from the file cannot carry pos_ past end_.
    pos_ += std::min<qsizetype>(count, end_ - pos_);
  }

 private:
  const QByteArray &data_;
  qsizetype pos_;
  qsizetype end_;
  bool ok_ = true;
};

// Where the standard MIDI data lies: the whole file, or inside a RIFF wrapper's data chunk.
struct Span {
  qsizetype start = -1;
  qsizetype size = 0;
};

Span midiSpan(const QByteArray &data) {
  if (data.startsWith("MThd")) return {0, data.size()};
  if (!data.startsWith("RIFF") || data.mid(8, 4) != "RMID") return {};
  // Chunks start after "RIFF", the four-byte size and "RMID".
  Reader riff(data, 12, data.size());
  while (!riff.atEnd() && riff.ok()) {
    const qsizetype at = riff.pos();
    riff.skip(4);
    const quint32 size = riff.littleEndian(4);
    if (!riff.ok()) return {};
    if (data.mid(at, 4) == "data") return {riff.pos(), std::min<qsizetype>(size, data.size() - riff.pos())};
    // RIFF pads chunks to an even length: a size of 5 skips 6 bytes.
    riff.skip(size + (size & 1));
  }
  return {};
}

}  // namespace

QByteArray standardMidiData(const QByteArray &midiFile) {
  const Span span = midiSpan(midiFile);
  if (span.start < 0 || midiFile.mid(span.start, 4) != "MThd") return QByteArray();
  return midiFile.mid(span.start, span.size);
}

double midiLengthSeconds(const QByteArray &midiFile) {
  const qsizetype start = midiSpan(midiFile).start;
  if (start < 0 || midiFile.mid(start, 4) != "MThd") return -1;
  Reader file(midiFile, start + 4, midiFile.size());
  const quint32 headerSize = file.bigEndian(4);
  file.skip(2);  // format
  const quint32 tracks = file.bigEndian(2);
  const quint32 division = file.bigEndian(2);
  if (!file.ok() || headerSize < 6 || division == 0) return -1;
  // Format, tracks and division took 6 bytes; a longer header's remainder is passed over.
  file.skip(headerSize - 6);

  QList<QPair<quint64, quint32>> tempos;  // tick and microseconds per quarter note
  quint64 lastTick = 0;
  for (quint32 track = 0; track < tracks && !file.atEnd();) {
    const qsizetype at = file.pos();
    file.skip(4);
    const quint32 size = file.bigEndian(4);
    if (!file.ok()) return -1;
    const qsizetype body = file.pos();
    file.skip(size);
    if (midiFile.mid(at, 4) != "MTrk") continue;  // chunks of other kinds are ignored
    ++track;
    // A reader of its own keeps a damaged event from running into the next chunk.
    Reader events(midiFile, body, file.pos());
    quint64 tick = 0;
    quint32 status = 0;
    while (!events.atEnd() && events.ok()) {
      tick += events.variable();
      // Running status: a byte below 0x80 is already data, and the previous event's status applies
      // again.
      if (events.peek() & 0x80) status = events.byte();
      if (status == 0xFF) {
        const quint32 type = events.byte();
        const quint32 length = events.variable();
        if (type == 0x51 && length == 3) {
          tempos.append({tick, events.bigEndian(3)});
        } else {
          events.skip(length);
        }
        status = 0;
        // Leaves before lastTick is updated, so a wait written before the end-of-track mark adds
        // nothing to the length.
        if (type == 0x2F) break;
      } else if (status == 0xF0 || status == 0xF7) {
        events.skip(events.variable());
        status = 0;
      } else if (status >= 0x80) {
        // Program change and channel pressure have one data byte, the other channel messages two.
        events.skip((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2);
      } else {
        return -1;  // data without a status to run on
      }
      if (!events.ok()) return -1;
      lastTick = std::max(lastTick, tick);
    }
  }

  // The high bit marks time-code division: 0xE728 is -25 and 40, so 25 * 40 = 1000 ticks a second,
  // and tempo plays no part.
  if (division & 0x8000) {
    const int framesPerSecond = -int(qint8(division >> 8));
    const int ticksPerFrame = int(division & 0xFF);
    if (framesPerSecond <= 0 || ticksPerFrame <= 0) return -1;
    return double(lastTick) / (framesPerSecond * ticksPerFrame);
  }
  // Tempo changes may come from several tracks. Those on the same tick keep file order, and the
  // last one holds.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  double seconds = 0;
  quint64 tick = 0;
  quint32 tempo = 500000;  // 120 beats a minute until told otherwise
  // With division 480, lastTick 1920 and a tempo of 250000 at tick 960, the first 960 ticks take 1
  // s and the rest 0.5 s.
  for (const auto &[at, microseconds] : tempos) {
    if (at >= lastTick) break;
    seconds += double(at - tick) * tempo / division / 1e6;
    tick = at;
    tempo = microseconds;
  }
  return seconds + double(lastTick - tick) * tempo / division / 1e6;
}

}  // namespace dez4
