/*
 * Converts fare data files to rows and back. A file is a little-endian 16-bit row count, then for
 * each row a name length, the name in code page 932, a ticket number and the fares. LoadFareFile()
 * goes through readFareFile() to readFareData() and replaces the table only after success.
 * Failures travel back as a FareLoadResult, and showing the message is a separate call.
 */
#include "route/data_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/user_file.h"
#include "route/fare_file_path.h"

namespace dez4 {

namespace {

// Bytes of a row after its name: the ticket number and 150 data values.
constexpr qsizetype kRowNumbersBytes = 2 + 2 * kFareColumns;

// The result has no rows and a rowCount of 0. failureNumber counts only in the default branch; the
// three named outcomes set their own failure or leave it empty.
FareFileData failed(FareLoadOutcome outcome, int failureNumber, int announcedRows = 0) {
  FareFileData data;
  data.result.outcome = outcome;
  data.result.announcedRows = announcedRows;
  switch (outcome) {
    case FareLoadOutcome::FileMissing:
      data.result.failure = Failure::fromNumber(FailureCode::FileNotFound);
      data.result.message = QStringLiteral("指定した系統のデータがありません...");
      break;
    case FareLoadOutcome::NoRows:
      data.result.message = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
      break;
    case FareLoadOutcome::SectionBeyondRows:
      data.result.message = QStringLiteral("指定した区間はデータの数よりも多いです...") +
                            QStringLiteral("\r\n") + QStringLiteral("  解決法：正しい区間を入力して下さい.");
      break;
    default:
      data.result.failure = Failure::fromNumber(failureNumber);
      data.result.message = data.result.failure.description;
      break;
  }
  return data;
}

// Reads through a byte pointer because a name of odd length leaves the numbers after it unaligned.
qint16 readI16(const uchar *p) { return qFromLittleEndian<qint16>(p); }

void appendI16(QByteArray &out, qint16 value) {
  uchar bytes[2];
  qToLittleEndian(value, bytes);
  out.append(reinterpret_cast<const char *>(bytes), 2);
}

}  // namespace

FareFileData readFareData(QByteArrayView bytes, int section) {
  const auto *data = reinterpret_cast<const uchar *>(bytes.data());
  const qsizetype size = bytes.size();
  // A file too short to hold N (an empty placeholder for a route not yet
  // made) holds no rows.
  const int n = size < 2 ? 0 : readI16(data);
  // Tested before the section, as N = 0 would otherwise be reported as SectionBeyondRows.
  if (n == 0) return failed(FareLoadOutcome::NoRows, 0);
  // For section 3, N = 3 fails (2 < 3) and N = 4 passes. A negative N fails even for section 0: N
  // = -1 gives -2 < 0.
  if (n - 1 < section) return failed(FareLoadOutcome::SectionBeyondRows, 0, n);
  // This check bounds the resize below. It comes after the section check, so N = 400 with section
  // 450 is reported as SectionBeyondRows.
  if (n > kFareTableRows) return failed(FareLoadOutcome::TooManyRows, FailureCode::SubscriptOutOfRange, n);

  FareFileData result;
  result.rows.resize(std::size_t(n));
  qsizetype pos = 2;
  for (FareRow &row : result.rows) {
    // Starts from a fresh result, so the rows read so far are dropped. The row number comes from
    // the row's place in the vector, plus one.
    const auto truncated = [&] {
      FareFileData cut = failed(FareLoadOutcome::Truncated, FailureCode::InputPastEndOfFile, n);
      cut.result.endedInRow = int(&row - result.rows.data()) + 1;
      cut.result.endedAtByte = size;
      return cut;
    };
    if (size - pos < 2) return truncated();
    // Read as unsigned, since a name may take up to 65535 bytes.
    const qsizetype nameBytes = qFromLittleEndian<quint16>(data + pos);
    pos += 2;
    // One check covers the name, the ticket number and all the fares, so the reads below need none
    // of their own. With an empty name, 302 bytes must remain.
    if (size - pos < nameBytes + kRowNumbersBytes) return truncated();
    row.StopName = fromCp932(reinterpret_cast<const char *>(data + pos), int(nameBytes));
    pos += nameBytes;
    row.TicketNo = readI16(data + pos);
    pos += 2;
    qFromLittleEndian<qint16>(data + pos, kFareColumns, row.fares().data());
    pos += 2 * kFareColumns;
  }
  result.result.rowCount = n;
  result.result.announcedRows = n;
  result.bytesUsed = pos;
  return result;
}

FareFileData readFareFile(const QString &path, int section) {
  // Bytes after the last row are never read, so no more than the largest
  // possible file is taken into memory, whatever lies at the path. A folder,
  // a pipe or a device is refused before a byte is read.
  constexpr qint64 kLargestFareFile = 2 + qint64(kFareTableRows) * (2 + 65535 + 2 + 2 * kFareColumns);
  // The limit has room for 301 rows with the longest names, so cutting a longer file there cannot
  // make it look truncated.
  const UserFileBytes read = readUserFilePrefix(path, kLargestFareFile);
  FareFileData data;
  switch (read.error) {
    case UserFileError::None:
      data = readFareData(read.bytes, section);
      break;
    case UserFileError::Missing:
      data = failed(FareLoadOutcome::FileMissing, FailureCode::FileNotFound);
      break;
    default:
      data = failed(FareLoadOutcome::ReadFailure, userFileFailureNumber(read.error));
      break;
  }
  FareLoadResult &result = data.result;
  // A single arg() call fills in all four values, so a "%2" within the path is left as it is.
  if (result.outcome == FareLoadOutcome::Truncated)
    result.detail = QStringLiteral("%1: ファイルが %2 バイトで終わっています（%4 行のうち %3 行目の途中）")
                        .arg(QDir::toNativeSeparators(path), QString::number(result.endedAtByte),
                             QString::number(result.endedInRow), QString::number(result.announcedRows));
  else if (!result.ok())
    result.detail = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                    QString(result.message).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return data;
}

FareLoadResult LoadFareFile(FareTable &table, const QString &folder, const QString &routeText, int section) {
  FareFileData data = readFareFile(fareFilePath(folder, routeText), section);
  if (!data.result.ok()) return data.result;
  // Only a fully read file reaches the table, so a failure never leaves it half replaced.
  ClearFareTable(table);
  // Table rows count from 1, the vector from 0.
  for (int r = 1; r <= int(data.rows.size()); ++r) table.row(r) = std::move(data.rows[std::size_t(r - 1)]);
  return data.result;
}

bool showFareLoadMessage(const FareLoadResult &result) {
  if (result.ok()) return false;
  showMessage(result.message);
  return true;
}

QByteArray encodeFareFile(const std::vector<FareRow> &rows) {
  // The count is stored in a signed 16-bit field. The reader itself accepts no more than
  // kFareTableRows.
  Q_ASSERT(rows.size() <= 32767);
  QByteArray out;
  // The 40 is only an allowance for the name; longer names make the array grow.
  out.reserve(2 + qsizetype(rows.size()) * (2 + 40 + kRowNumbersBytes));
  appendI16(out, qint16(rows.size()));
  for (const FareRow &row : rows) {
    const QByteArray name = toCp932(row.StopName);
    Q_ASSERT(name.size() <= 0xFFFF);
    // The casts keep the bit pattern: a length of 40000 is passed as -25536, whose two bytes the
    // reader takes as 40000 again.
    appendI16(out, qint16(quint16(name.size())));
    out.append(name);
    appendI16(out, row.TicketNo);
    for (int k = 1; k <= kFareColumns; ++k) appendI16(out, row.Fare(k));
  }
  return out;
}

}  // namespace dez4
