#pragma once

#include <QByteArrayView>

namespace dez4 {

// How the bytes of a file stand against the fare data layout, for messages
// that tell the user what is wrong with a file rather than just that it is.
struct FareFileShape {
  int announcedRows = 0;     // N, as the first two bytes say (0 when there are fewer)
  int completeRows = 0;      // rows that are there in full
  qsizetype missingBytes = 0;  // at least this many bytes short of row completeRows + 1
  qsizetype leftoverBytes = 0; // bytes after the N-th row, never read
};

FareFileShape fareFileShape(QByteArrayView bytes);

// What a file looks like, to point the user at the subcommand that fits it.
enum class FileLooks { FareData, Text, Other };

FileLooks whatFileLooksLike(QByteArrayView bytes);

}  // namespace dez4
