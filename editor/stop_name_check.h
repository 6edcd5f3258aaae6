#pragma once

#include <QString>

namespace dez4 {

// What the board makes of a stop name, for the stops view to show as the
// name is typed: whether code page 932 holds it, how many two-byte pieces the
// stop-name line cuts it into and whether it scrolls, with and without "次は".
struct StopNameCheck {
  int bytes = 0;                   // in code page 932
  int pieces = 0;                  // 54-pixel cells of the line
  bool scrolls = false;            // without the prefix (the first stop)
  bool scrollsWithPrefix = false;  // at every later stop: behind "次は" where the line draws it
  // Characters that code page 932 cannot hold (stored as "?") or holds as
  // another character; empty when the name comes back as it is.
  QString lostCharacters;
  // Half-width characters shift the pieces after them: the full-width form
  // the board shows cleanly, or empty when the name needs none.
  QString boardWidthForm;

  bool hasProblem() const { return !lostCharacters.isEmpty() || !boardWidthForm.isEmpty(); }
  // One short line for the stops view: "6 文字・流れない" and the like.
  QString summary() const;
  // The problems in full, for a tooltip and the warnings panel.
  QString details() const;
};

// prefixDrawn: whether the stop-name line draws "次は" before the later
// stops' names (a panel picture that prints it has the line draw none).
StopNameCheck checkStopName(const QString &name, bool prefixDrawn = true);

}  // namespace dez4
