#pragma once

#include <QString>

namespace dez4 {

// The tool speaks Japanese under a Japanese locale and English otherwise.
bool toolSpeaksJapanese();

// The text in the tool's language; both are UTF-8 literals.
QString toolText(const char *english, const char *japanese);

}  // namespace dez4
