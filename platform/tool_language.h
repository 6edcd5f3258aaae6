#pragma once

#include <QString>

namespace dez4 {

// The tool speaks Japanese under a Japanese locale and English otherwise.
bool toolSpeaksJapanese();

// A program whose own windows speak one language (the editor's are
// Japanese) has the messages it shares with the tools follow its windows
// rather than the locale.
void setToolSpeaksJapanese(bool japanese);

// The text in the tool's language; both are UTF-8 literals.
QString toolText(const char *english, const char *japanese);

}  // namespace dez4
