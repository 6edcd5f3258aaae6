#pragma once

#include <QString>

namespace dez4 {

// The English forms the announcements of imported routes speak after the
// Japanese ones, for a stop or destination that has an English name.
QString englishNextStop(const QString &englishName);  // "The next stop is {name}."
QString englishBoundFor(const QString &englishName);  // "This bus is bound for {destination}."

// The English name as the board's dot matrix draws it: accents dropped
// (Café → Cafe), letters the board's character set lacks left out.
QString englishBoardName(const QString &englishName);

}  // namespace dez4
