#pragma once

#include <QFont>
#include <QString>

namespace dez4 {

// The system names its fonts by their Windows names ("ＭＳ ゴシック",
// "ＭＳ 明朝", "ＭＳ Ｐゴシック", "コハク数字平体"). This is the one place that
// turns such a name into a family installed here.
QString installedFamilyFor(const QString &systemFontName);

// A font of the system's name at the given point size. Point sizes are meant
// at 96 dpi, as the board is designed; the font is sized in pixels so that
// the layout does not depend on the screen's resolution.
QFont systemFont(const QString &systemFontName, double pointSize, bool bold = false);

// Pixel height of a point size at 96 dpi (14.25 pt gives 19 pixels).
int pointsToPixels(double pointSize);

}  // namespace dez4
