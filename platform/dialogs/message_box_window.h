#pragma once

namespace dez4 {

// Makes showMessage() open a real modal message box: Qt's, with the buttons
// "はい(&Y)" / "いいえ(&N)" for a question. Called once at the program's start.
void installMessageBoxWindow();

}  // namespace dez4
