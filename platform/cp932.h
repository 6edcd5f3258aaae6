#pragma once

#include <QByteArray>
#include <QString>

namespace dez4 {

// Code page 932 (Microsoft's Shift-JIS) is the encoding of every text in the
// system's files and of every text handed to the support library. Inside the
// program texts are ordinary Unicode strings.

// Characters the code page cannot hold become "?".
QByteArray toCp932(const QString &text);

// Bytes that do not form a character of the code page become "?". A lone lead
// byte at the end (half of a two-byte character) also becomes "?".
QString fromCp932(const QByteArray &bytes);
QString fromCp932(const char *data, int length);

// True when every character of the text has a code in the code page.
bool fitsCp932(const QString &text);

}  // namespace dez4
