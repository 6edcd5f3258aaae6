#pragma once

// The settings file's bytes: eleven blocks with no header, no padding and no
// checksum, every number little-endian, every text a 16-bit byte count and
// that many bytes of code page 932.
//
//   1 data folders          2 Str
//   2 panel, ticket numbers 34 bytes, 3 Str
//   3 digits, info digits   32 bytes
//   4 stop name             22 bytes
//   5 sounds                10 Str, 9 x I16
//   6 ticket preview        2 Str, 4 x I16
//   7 control panel         22 bytes
//   8 board position         8 bytes
//   9 CustomColors          17 x I32
//  10 digit count           I16, written as 40, skipped when read
//  11 digit records         40 x (Shift, ZeroMode, FillZero)
//
// With every text empty the file is 488 bytes long. After block 11 comes the
// block of our own (own_settings_block.h) when there is anything to keep:
// the settings of our own features, and each text of blocks 1 to 6 that the
// code page cannot hold, in full under "text." and the field's name.

#include <QByteArray>
#include <QByteArrayView>

#include "settings/own_settings_block.h"
#include "settings/settings_file_records.h"

namespace dez4 {

constexpr int kEmptySettingsFileSize = 488;
// Seventeen texts of at most 65535 bytes each: nothing past this is ever read.
constexpr qsizetype kLargestSettingsFileSize =
    kEmptySettingsFileSize + 17 * qsizetype(65535) + kOwnBlockHeaderSize + kLargestOwnBlockBody;

// The file for the records. A text whose code page 932 bytes do not fit the
// 16-bit count raises an overflow failure (6).
QByteArray encodeSettingsFile(const SettingsFileRecords &records);

// The records of the bytes. Nothing is checked: every field beyond the end
// reads as zero or as an empty text, and bytes after the last digit record
// that are not the block of our own are ignored. A text kept in full in the
// block replaces its code page 932 form.
SettingsFileRecords decodeSettingsFile(QByteArrayView bytes);

}  // namespace dez4
