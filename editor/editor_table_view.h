#pragma once

#include <QTableView>
#include <functional>

namespace dez4 {

// A table that edits as a spreadsheet does: typing replaces the cell, Enter
// and F2 edit it, Enter after an edit goes one line down, Delete clears the
// selection, Ctrl+C and Ctrl+V copy and paste blocks of tab-separated text.
// What a block means is the model's business, reached through the hooks.
class EditorTableView : public QTableView {
  Q_OBJECT

 public:
  explicit EditorTableView(QWidget *parent = nullptr);

  std::function<QString(const QModelIndexList &)> copyBlock;
  std::function<void(const QModelIndex &, const QString &)> pasteBlock;
  std::function<void(const QModelIndexList &)> clearBlock;

  void copySelection();
  void pasteClipboard();
  void clearSelection();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
};

}  // namespace dez4
