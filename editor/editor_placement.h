#pragma once

// Where the editor's window opens: beside the simulator's board and control
// panel on the screen they share, never over them, so that an editor started
// from the panel with no window manager to place it leaves both in sight.

#include <QList>
#include <QRect>
#include <QSize>

namespace dez4 {

// The largest part of the screen that no simulator window covers, found
// among the rectangles whose edges are the screen's and the windows' own;
// the window takes it from its top-left corner, as large as wanted and no
// larger. A screen with no such part of at least `least` gets the window at
// its top-left corner, as large as wanted within the screen.
QRect editorPlacement(const QRect &screen, const QList<QRect> &simulator, const QSize &wanted,
                      const QSize &least);

}  // namespace dez4
