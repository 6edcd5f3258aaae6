/*
 * Builds the stops view: a table of the route's stops, buttons that edit them, and a label telling
 * how the board will show the current name. The buttons change the document or go through the
 * table model, and signals from the document, the model and the selection bring the label up to
 * date. While a name is being typed the label follows the uncommitted text instead.
 */
#include "editor/stops_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/editor_table_view.h"
#include "editor/route_document.h"
#include "editor/stop_name_check.h"
#include "editor/stops_table_model.h"
#include "platform/message_box.h"

namespace dez4 {

namespace {

// The name's editor tells every keystroke, so the check follows the typing.
class NameDelegate : public QStyledItemDelegate {
 public:
  NameDelegate(std::function<void(const QString &)> typed, QObject *parent)
      : QStyledItemDelegate(parent), typed_(std::move(typed)) {}
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // An editor of another kind is returned as it is, without the typing hook.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
      line->setObjectName(QStringLiteral("nameEditor"));
      // textEdited reports the user's changes only, so filling the editor with the cell's value
      // does not call back. The callback is copied into the connection, which ends with the line
      // edit.
      QObject::connect(line, &QLineEdit::textEdited, line,
                       [typed = typed_](const QString &text) { typed(text); });
    }
    return editor;
  }

 private:
  std::function<void(const QString &)> typed_;
};

QPushButton *button(const QString &text, const QString &tip, QWidget *parent) {
  auto *b = new QPushButton(text, parent);
  b->setToolTip(tip);
  // In a dialog, an auto-default button could be pressed by the Enter that was meant for the
  // table.
  b->setAutoDefault(false);
  // A click leaves the keyboard focus where it was; Tab still reaches the button.
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

}  // namespace

StopsPanel::StopsPanel(RouteDocument *document, QWidget *parent) : QWidget(parent), document_(document) {
  model_ = new StopsTableModel(document_, this);
  table_ = new EditorTableView(this);
  table_->setObjectName(QStringLiteral("stopsTable"));
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  // The view does not own its delegates, so the panel is made the parent. The callback uses
  // check_, which is created further down; that is fine because it runs only on typing.
  table_->setItemDelegateForColumn(
      StopsTableModel::NameColumn,
      new NameDelegate([this](const QString &text) { showNameCheck(text); }, this));
  QHeaderView *header = table_->horizontalHeader();
  // Needs the model's columns to exist, so it comes after setModel. The name takes the width the
  // other columns leave.
  header->setSectionResizeMode(StopsTableModel::NameColumn, QHeaderView::Stretch);
  table_->setColumnWidth(StopsTableModel::RowColumn, 36);
  table_->setColumnWidth(StopsTableModel::TicketColumn, 84);
  table_->setColumnWidth(StopsTableModel::StepSoundColumn, 84);
  table_->setColumnWidth(StopsTableModel::BoardColumn, 170);
  table_->copyBlock = [this](const QModelIndexList &i) { return model_->copyText(i); };
  table_->pasteBlock = [this](const QModelIndex &at, const QString &text) {
    QString bad;
    // Speaks up only when the result is 0 and there is a text to blame; a 0 without one passes
    // silently.
    if (model_->pasteText(at, text, &bad) == 0 && !bad.isEmpty())
      showMessage(QStringLiteral("貼り付けた「%1」は番号として読めません（-32768～32767 の整数）。").arg(bad),
                  QString(), MessageButtons::Ok, MessageIcon::Error, this);
  };
  table_->clearBlock = [this](const QModelIndexList &i) { model_->clearCells(i); };
  model_->confirmRenameElsewhere = [this](const QString &from, const QString &to,
                                          const RouteDocument::StopRenameReach &reach) {
    QStringList where;
    if (reach.broadcastLines > 0) where << QStringLiteral("放送文 %1 行").arg(reach.broadcastLines);
    if (reach.readingLines > 0) where << QStringLiteral("読み（readings.csv）%1 行").arg(reach.readingLines);
    // The three texts go in with one arg call, so a "%1" inside a stop name is not taken for a
    // placeholder. Any answer but Yes gives false.
    return showMessage(QStringLiteral("「%1」は%2にもあります。そこも「%3」に変えますか？\n"
                                      "（元に戻すと、まとめて戻ります。読みは保存のときに書きます）")
                           .arg(from, where.join(QStringLiteral("と")), to),
                       QString(), MessageButtons::YesNo, MessageIcon::Question, this) == MessageAnswer::Yes;
  };

  auto *title = new QLabel(QStringLiteral("<b>停留所</b>　Stops"), this);
  check_ = new QLabel(this);
  check_->setObjectName(QStringLiteral("nameCheck"));
  check_->setWordWrap(true);
  // Room for three lines is kept from the start, so the table does not change height as the text
  // grows from one line to three.
  check_->setMinimumHeight(3 * fontMetrics().height());
  check_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto *buttons = new QHBoxLayout;
  QPushButton *add = button(QStringLiteral("追加"), QStringLiteral("最後に停留所を加えます"), this);
  QPushButton *insert =
      button(QStringLiteral("挿入"), QStringLiteral("選んだ行の前に停留所を入れます"), this);
  QPushButton *remove = button(QStringLiteral("削除"), QStringLiteral("選んだ行を消します"), this);
  QPushButton *up = button(QStringLiteral("↑"), QStringLiteral("選んだ行を1つ上へ"), this);
  QPushButton *down = button(QStringLiteral("↓"), QStringLiteral("選んだ行を1つ下へ"), this);
  widthButton_ =
      button(QStringLiteral("全角にする"), QStringLiteral("表示器で崩れない全角の名前にします"), this);
  add->setObjectName(QStringLiteral("addStop"));
  insert->setObjectName(QStringLiteral("insertStop"));
  remove->setObjectName(QStringLiteral("deleteStop"));
  up->setObjectName(QStringLiteral("moveStopUp"));
  down->setObjectName(QStringLiteral("moveStopDown"));
  widthButton_->setObjectName(QStringLiteral("boardWidthName"));
  QPushButton *number =
      button(QStringLiteral("番号を振る"), QStringLiteral("整理券番号を上から 1, 2, 3 … と振ります"), this);
  number->setObjectName(QStringLiteral("numberTickets"));
  connect(number, &QPushButton::clicked, this, [this] { model_->numberTicketsInOrder(); });
  for (QPushButton *b : {up, down}) b->setMaximumWidth(3 * fontMetrics().horizontalAdvance(QChar(0x3042)));
  for (QPushButton *b : {add, insert, remove, up, down}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(number);
  buttons->addWidget(widthButton_);
  connect(add, &QPushButton::clicked, this, &StopsPanel::addRow);
  connect(insert, &QPushButton::clicked, this, &StopsPanel::insertRow);
  connect(remove, &QPushButton::clicked, this, &StopsPanel::deleteRows);
  connect(up, &QPushButton::clicked, this, &StopsPanel::moveUp);
  connect(down, &QPushButton::clicked, this, &StopsPanel::moveDown);
  connect(widthButton_, &QPushButton::clicked, this, &StopsPanel::useBoardWidthName);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(title);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  layout->addWidget(check_);

  // setModel gives the table a new selection model, so this connection has to come after it.
  // Listeners get -1 when no row is current.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &now) {
            showNameCheck(now.isValid() ? document_->row(now.row()).StopName : QString());
            emit currentRowChanged(now.isValid() ? now.row() : -1);
          });
  // A reset clears the current index without a currentChanged signal, so the label has to be
  // refreshed here.
  connect(model_, &QAbstractItemModel::modelReset, this,
          [this] { showNameCheck(currentRow() >= 0 ? document_->row(currentRow()).StopName : QString()); });
  // An edit or undo that leaves the current cell where it is raises no currentChanged. Both ends
  // count: an edit of rows 2 to 5 refreshes the label for row 5 but not for row 6.
  connect(document_, &RouteDocument::rowsEdited, this, [this](int first, int last) {
    const int r = currentRow();
    if (r >= first && r <= last) showNameCheck(document_->row(r).StopName);
  });
  // Starts with the hint text, as no stop is current yet.
  showNameCheck(QString());
}

int StopsPanel::currentRow() const {
  const QModelIndex i = table_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// A row or column outside the model gives an invalid index and nothing happens; deleteRows relies
// on this when it passes row -1 for an emptied route.
void StopsPanel::goToCell(int row, int viewColumn) {
  const QModelIndex i = model_->index(row, viewColumn);
  if (!i.isValid()) return;
  table_->setCurrentIndex(i);
  table_->scrollTo(i);
  table_->setFocus();
}

// The name may be text still in the cell's editor, so it is passed in rather than read from the
// document.
void StopsPanel::showNameCheck(const QString &name) {
  const StopNameCheck check = checkStopName(name, document_->boardDrawsPrefix());
  if (name.isEmpty()) {
    check_->setText(QStringLiteral("停留所名を入力すると、表示器での見え方をここに示します。"));
  } else {
    // Escaping comes first: a "<" in a name then shows as typed, while the line breaks and the
    // colour span added afterwards still work as markup.
    QString text = check.details().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (check.hasProblem()) text = QStringLiteral("<span style='color:#b03000'>%1</span>").arg(text);
    check_->setText(text);
  }
  widthButton_->setEnabled(!check.boardWidthForm.isEmpty());
}

void StopsPanel::addRow() {
  // The position is valid and the count is 1, so a refusal is taken to mean that the route has
  // reached its row limit.
  if (document_->insertRows(document_->rowCount(), 1))
    goToCell(document_->rowCount() - 1, StopsTableModel::NameColumn);
  else
    tellRouteIsFull();
}

void StopsPanel::insertRow() {
  // With no current row the new stop goes to the top.
  const int at = std::max(currentRow(), 0);
  if (document_->insertRows(at, 1))
    goToCell(at, StopsTableModel::NameColumn);
  else
    tellRouteIsFull();
}

void StopsPanel::tellRouteIsFull() {
  showMessage(QStringLiteral("1つの系統は %1 停留所までです（運賃データの行数の上限）。").arg(kFareTableRows),
              QString(), MessageButtons::Ok, MessageIcon::None, this);
}

void StopsPanel::deleteRows() {
  QList<int> rows;
  // The selection lists cells, so a row with several selected cells turns up more than once and is
  // kept once.
  for (const QModelIndex &i : table_->selectionModel()->selectedIndexes())
    if (!rows.contains(i.row())) rows << i.row();
  // Without a selection the current row is deleted.
  if (rows.isEmpty() && currentRow() >= 0) rows << currentRow();
  if (rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end());
  // A run of rows is one command; separate rows are removed from the bottom up.
  document_->undoStack()->beginMacro(QStringLiteral("停留所の削除"));
  // Removing rows 2 and 5 takes 5 first, so 2 still means the same stop; the other way round, the
  // old row 5 would have become row 4. The macro makes it all one undo step.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) document_->removeRows(*it, 1);
  document_->undoStack()->endMacro();
  // Lands on the row that took the first deleted one's place, or on the new last row: deleting row
  // 5 of six rows gives min(5, 4) = 4.
  goToCell(std::min(rows.first(), document_->rowCount() - 1), StopsTableModel::NameColumn);
}

void StopsPanel::moveUp() {
  const int r = currentRow();
  // Read before the move, which may reset the table and lose the current cell.
  const int column = table_->currentIndex().column();
  if (document_->moveRow(r, r - 1)) goToCell(r - 1, column);
}

void StopsPanel::moveDown() {
  const int r = currentRow();
  const int column = table_->currentIndex().column();
  // The current cell follows the stop, so repeated clicks carry the same stop further down.
  if (document_->moveRow(r, r + 1)) goToCell(r + 1, column);
}

void StopsPanel::useBoardWidthName() {
  const int r = currentRow();
  if (r < 0) return;
  // Checks the stored name afresh, since the label may describe text that is still being typed.
  const StopNameCheck check = checkStopName(document_->row(r).StopName, document_->boardDrawsPrefix());
  if (!check.boardWidthForm.isEmpty()) document_->setCell(r, kNameColumn, check.boardWidthForm);
}

}  // namespace dez4
