#pragma once

class QCoreApplication;

namespace dez4 {

// The program speaks Japanese whatever the desktop's language, and so do
// Qt's own dialogs (folder and file pickers, the colour dialog, the buttons
// of message boxes): this installs Qt's Japanese translation. Returns false,
// and leaves Qt's English texts, when the translation is not installed.
bool installJapaneseStandardDialogs(QCoreApplication &app);

}  // namespace dez4
