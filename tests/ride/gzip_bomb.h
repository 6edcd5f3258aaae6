#pragma once

// gzip streams for the fetcher's tests: a small one of a given text, and a
// "bomb" that inflates to a given size of zeros from a few kilobytes per
// mebibyte. The bomb repeats one fully flushed block, so even a 4 GiB one is
// made at once and costs no more memory than its compressed bytes.

#include <zlib.h>

#include <QByteArray>

namespace dez4::test {

inline QByteArray deflated(const QByteArray &input, int flush, z_stream &z) {
  QByteArray out;
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
  z.avail_in = uInt(input.size());
  char piece[16384];
  do {
    z.next_out = reinterpret_cast<Bytef *>(piece);
    z.avail_out = sizeof piece;
    deflate(&z, flush);
    out.append(piece, qsizetype(sizeof piece - z.avail_out));
  } while (z.avail_out == 0);
  return out;
}

// windowBits 31: a gzip stream; 15: a zlib one (as "deflate" is sent).
inline QByteArray gzipped(const QByteArray &text, int windowBits = 31) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  const QByteArray out = deflated(text, Z_FINISH, z);
  deflateEnd(&z);
  return out;
}

inline QByteArray gzipBomb(qint64 inflatedBytes) {
  constexpr qint64 kBlock = 1024 * 1024;
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  const QByteArray zeros(kBlock, '\0');
  QByteArray out = deflated(zeros, Z_FULL_FLUSH, z);  // the gzip header and the first block
  const QByteArray block = deflated(zeros, Z_FULL_FLUSH, z);
  for (qint64 done = 2 * kBlock; done < inflatedBytes; done += kBlock) out += block;
  // The trailer (CRC and size) is that of two blocks: a reader that stops
  // at its bound never gets to it.
  out += deflated({}, Z_FINISH, z);
  deflateEnd(&z);
  return out;
}

}  // namespace dez4::test
