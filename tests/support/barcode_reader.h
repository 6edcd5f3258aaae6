#pragma once

#include <QImage>
#include <QStringList>

namespace dez4::test {

// What an ordinary bar-code reader finds in the picture: "CODE-128:00120005".
QStringList readBarcodes(const QImage &image);

}  // namespace dez4::test
