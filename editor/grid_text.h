#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace dez4 {

// A block of cells as spreadsheets put it on the clipboard: cells separated
// by tabs, rows by line ends (CR LF, LF or CR); a cell that holds a tab, a
// line end or a quote is quoted, its quotes doubled. A final line end ends
// the last row and starts none.
QVector<QStringList> parseGridText(const QString &text);
QString gridToText(const QVector<QStringList> &grid);

}  // namespace dez4
