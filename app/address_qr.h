#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace dez4 {

// An address as a QR code, so that a phone opens it by its camera: the
// modules with the quiet zone of four around them, dark as true.
struct AddressQr {
  int size = 0;  // modules a side, quiet zone included
  std::vector<bool> dark;
  bool isDark(int x, int y) const { return dark[std::size_t(y) * size + x]; }
  bool isNull() const { return size == 0; }
};
AddressQr addressQr(const QString &address);

// The code as a picture, dark on white, each module the given pixels.
QImage addressQrImage(const AddressQr &qr, int modulePixels);

// The code for a terminal: two rows of modules to a line of half blocks,
// drawn black on white whatever the terminal's own colours.
QString addressQrText(const AddressQr &qr);

}  // namespace dez4
