#pragma once

// The settings file's block of our own, written after block 11 and only when
// it holds something, so a file without our settings stays exactly the
// original layout. The original reader stops after the forty digit records
// and ignores what follows, so a file with the block still reads there.
//
//   marker    8 bytes  "DEZ4KEYS"
//   version   U16      1
//   length    U32      byte count of the entries that follow
//   entries   one after the other, each:
//     flags   U8       1 = a secret (the file is then written owner-only)
//     key     U16 byte count, then the key in ASCII
//     value   U32 byte count, then the value in UTF-8
//
// Numbers little-endian. A reader of any version reads the entries: a later
// version keeps this framing and only adds keys. A cut or damaged block keeps
// the entries that are whole; a key twice keeps the last.

#include <QByteArray>
#include <QByteArrayView>

#include "settings/own_settings.h"

namespace dez4 {

inline constexpr char kOwnBlockMarker[] = "DEZ4KEYS";
constexpr int kOwnBlockMarkerSize = 8;
constexpr int kOwnBlockHeaderSize = kOwnBlockMarkerSize + 2 + 4;
constexpr int kOwnBlockVersion = 1;
// Every text of the settings kept in full, and room for our own: nothing past
// this is ever read or written.
constexpr qsizetype kLargestOwnBlockBody = 16 * 1024 * 1024;

// The block for the entries (empty for none). Entries past the largest body
// raise an overflow failure (6).
QByteArray encodeOwnBlock(const OwnEntries &entries);

// The entries of a block starting at the first byte of the bytes; none when
// the bytes do not start with the marker.
OwnEntries decodeOwnBlock(QByteArrayView bytes);

}  // namespace dez4
