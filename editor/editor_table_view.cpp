/*
 * Adds spreadsheet keys to a table view while leaving the meaning of a block to its owner.
 * keyPressEvent() sends copy, paste and delete keys to the three methods, and these call the hooks
 * with the selected cells. A hook that is not set makes its key do nothing.
 */
#include "editor/editor_table_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

namespace dez4 {

EditorTableView::EditorTableView(QWidget *parent) : QTableView(parent) {
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::DoubleClicked);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setTabKeyNavigation(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void EditorTableView::copySelection() {
  if (copyBlock) QApplication::clipboard()->setText(copyBlock(selectionModel()->selectedIndexes()));
}

void EditorTableView::pasteClipboard() {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  // Finds the first cell by row and then by column. The current cell may be the lower end of a
  // selection: after dragging from row 5 up to row 2, the paste starts at row 2.
  QModelIndex topLeft = currentIndex();
  for (const QModelIndex &i : selected)
    if (i.row() < topLeft.row() || (i.row() == topLeft.row() && i.column() < topLeft.column())) topLeft = i;
  if (pasteBlock && topLeft.isValid()) pasteBlock(topLeft, QApplication::clipboard()->text());
}

// Hides the base class method of the same name, which deselects. This one empties the selected
// cells and keeps the selection.
void EditorTableView::clearSelection() {
  if (clearBlock) clearBlock(selectionModel()->selectedIndexes());
}

void EditorTableView::keyPressEvent(QKeyEvent *event) {
  // While a cell editor is open these keys are not treated as commands for the table.
  if (state() != QAbstractItemView::EditingState) {
    if (event->matches(QKeySequence::Copy)) return copySelection();
    if (event->matches(QKeySequence::Paste)) return pasteClipboard();
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) return clearSelection();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() &&
        (model()->flags(currentIndex()) & Qt::ItemIsEditable)) {
      edit(currentIndex());
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void EditorTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
  // Enter after typing goes one line down, as in a spreadsheet.
  QTableView::closeEditor(editor, hint);
  // Enter closes the editor with this hint. Tab gives EditNextItem, which the base class has
  // already handled. In the last row there is no next index and the cursor stays.
  if (hint == QAbstractItemDelegate::SubmitModelCache) {
    const QModelIndex next = model()->index(currentIndex().row() + 1, currentIndex().column());
    if (next.isValid()) setCurrentIndex(next);
  }
}

}  // namespace dez4
