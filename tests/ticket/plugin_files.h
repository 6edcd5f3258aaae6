#pragma once

#include <QByteArray>
#include <QString>

namespace dez4::test {

// A small well-formed plug-in: a 100 x 40 ticket with a box, its ticket
// number and whatever is in extra (more keys or items, appended).
QByteArray minimalPlugin(const QByteArray &info = "PrevWidth = 100\nPrevHeight = 40\n",
                         const QByteArray &extra = QByteArray());

// Writes the bytes to the path, replacing what was there.
void writeFile(const QString &path, const QByteArray &bytes);

QString samplePlugin(const char *name);

}  // namespace dez4::test
