/*
 * Shows the fare table in a view and turns clipboard, fill and stage actions into calls on the
 * model or the document. The panel keeps no fares itself: paste, clear and the two fills go
 * through model_, while the stage helper writes straight to document_. In the other direction,
 * goToCell() moves the view to a document cell, and currentStopChanged reports the stop the user
 * has moved to.
 */
#include "editor/fare_triangle_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/editor_table_view.h"
#include "editor/fare_stages_dialog.h"
#include "editor/fare_triangle_model.h"
#include "editor/route_document.h"
#include "platform/message_box.h"

namespace dez4 {

// The document is only pointed to and must live as long as the panel is used; the model and the
// widgets are children, which Qt deletes. askStages_ starts as the real dialog until
// setStagesAsker() replaces it.
FareTrianglePanel::FareTrianglePanel(RouteDocument *document, QWidget *parent)
    : QWidget(parent), document_(document), askStages_(askFareStages) {
  model_ = new FareTriangleModel(document_, this);
  table_ = new EditorTableView(this);
  table_->setObjectName(QStringLiteral("fareTriangle"));
  table_->setModel(model_);
  table_->horizontalHeader()->setDefaultSectionSize(64);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
  table_->horizontalHeader()->setMinimumHeight(2 * fontMetrics().height() + 8);
  table_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A long stop name would push the fares out of sight; the tooltip and the
  // stops view have it whole.
  table_->verticalHeader()->setMaximumWidth(12 * fontMetrics().horizontalAdvance(QChar(0x3042)));
  table_->copyBlock = [this](const QModelIndexList &i) { return model_->copyText(i); };
  table_->pasteBlock = [this](const QModelIndex &at, const QString &text) {
    QString bad;
    // A message appears only when no cell was set and some text failed to read as a number; a
    // paste that leaves bad empty is silent.
    if (model_->pasteText(at, text, &bad) == 0 && !bad.isEmpty())
      showMessage(QStringLiteral("貼り付けた「%1」は運賃として読めません（-32768～32767 の整数）。").arg(bad),
                  QString(), MessageButtons::Ok, MessageIcon::Error, this);
  };
  table_->clearBlock = [this](const QModelIndexList &i) { model_->clearCells(i); };

  auto *title = new QLabel(QStringLiteral("<b>運賃表</b>　Fare table　<span style='color:#666'>"
                                          "縦：整理券番号　横：停留所（その停留所で表示する運賃）</span>"),
                           this);
  auto *down = new QPushButton(QStringLiteral("下へコピー (Ctrl+D)"), this);
  auto *right = new QPushButton(QStringLiteral("右へコピー (Ctrl+R)"), this);
  auto *stages = new QPushButton(QStringLiteral("区間制で運賃を入れる…"), this);
  down->setObjectName(QStringLiteral("fillDown"));
  right->setObjectName(QStringLiteral("fillRight"));
  stages->setObjectName(QStringLiteral("faresByStages"));
  stages->setToolTip(
      QStringLiteral("初乗り運賃・区間の境・1区間ごとの加算額から、整理券 1～40 の運賃を作ります"));
  // Tab focus only, so a click on a button does not take the keyboard away from the table.
  for (QPushButton *b : {down, right, stages}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
  }
  connect(down, &QPushButton::clicked, this, &FareTrianglePanel::fillDown);
  connect(right, &QPushButton::clicked, this, &FareTrianglePanel::fillRight);
  connect(stages, &QPushButton::clicked, this, &FareTrianglePanel::faresByStagesAsked);

  auto *legend = new QLabel(QStringLiteral("<span style='color:#a8a8a8'>■</span> 表示器に出ない（41番以上）　"
                                           "<span style='color:#deded2'>■</span> まだ整理券が出ていない　"
                                           "<span style='color:#ffa8a8'>■</span> 3桁で表示できない"),
                            this);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(down);
  buttons->addWidget(right);
  buttons->addWidget(stages);
  buttons->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(title);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  layout->addWidget(legend);

  // Needs setModel() to have run, as that gives the view the selection model connected here. A
  // model column is a stop row, so it is sent as it is; -1 stands for no current cell.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &now) { emit currentStopChanged(now.isValid() ? now.column() : -1); });
}

void FareTrianglePanel::goToCell(int stopRow, int storageColumn) {
  // The name and ticket columns have no cell in this table, so a request for one of them leaves
  // the view and the focus alone.
  const QModelIndex i = model_->indexOfCell(stopRow, storageColumn);
  if (!i.isValid()) return;
  table_->setCurrentIndex(i);
  table_->scrollTo(i);
  table_->setFocus();
}

void FareTrianglePanel::fillDown() { model_->fillDown(table_->selectionModel()->selectedIndexes()); }
void FareTrianglePanel::fillRight() { model_->fillRight(table_->selectionModel()->selectedIndexes()); }

void FareTrianglePanel::faresByStagesAsked() {
  if (!askStages_ || document_->rowCount() == 0) return;
  // An empty answer changes nothing. Otherwise the fares are computed from the current rows and
  // set in one command, so a single undo takes them all back.
  const std::optional<FareStages> stages = askStages_(this, document_->rowCount());
  if (!stages) return;
  document_->setCells(faresByStages(document_->rows(), *stages), QStringLiteral("区間制の運賃"));
}

}  // namespace dez4
