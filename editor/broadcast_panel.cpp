/*
 * Builds a panel that edits a route document's broadcast lines in a table and reads the current
 * one aloud. The table's model works on the document; the buttons change the document directly
 * and, when it reports success, move the table's current cell to the line concerned. Copying and
 * clearing cells are handed to the table as callbacks. Speech comes from an engine that a factory
 * makes at the first listen and that is kept for later ones.
 */
#include "editor/broadcast_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/broadcast_table_model.h"
#include "editor/editor_table_view.h"
#include "editor/grid_text.h"
#include "editor/route_document.h"
#include "platform/message_box.h"
#include "sound/espeak_speech_engine.h"

namespace dez4 {

BroadcastPanel::BroadcastPanel(RouteDocument *document, QWidget *parent)
    : QWidget(parent),
      document_(document),
      engineFactory_([] { return std::unique_ptr<SpeechEngine>(EspeakSpeechEngine::create()); }) {
  model_ = new BroadcastTableModel(document_, this);
  table_ = new EditorTableView(this);
  table_->setObjectName(QStringLiteral("broadcastTable"));
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(BroadcastTableModel::TextColumn, QHeaderView::Stretch);
  table_->setColumnWidth(BroadcastTableModel::NumberColumn, 40);
  table_->setColumnWidth(BroadcastTableModel::LinkColumn, 48);
  table_->setColumnWidth(BroadcastTableModel::SoundColumn, 56);
  table_->setColumnWidth(BroadcastTableModel::EnglishColumn, 240);
  // Copies the text column only, one grid row per line, so selecting several columns of rows 2 and
  // 4 gives two one-cell rows.
  table_->copyBlock = [this](const QModelIndexList &indexes) {
    QVector<QStringList> grid;
    // No valid row is -1, so the first text cell opens a grid row before grid.last() is used.
    int lastRow = -1;
    for (const QModelIndex &i : indexes) {
      if (i.column() != BroadcastTableModel::TextColumn) continue;
      if (i.row() != lastRow) grid << QStringList();
      grid.last() << document_->broadcastEntry(i.row()).Text;
      lastRow = i.row();
    }
    return gridToText(grid);
  };
  // Empties texts through the model's setData; selected cells in other columns stay as they are.
  table_->clearBlock = [this](const QModelIndexList &indexes) {
    for (const QModelIndex &i : indexes)
      if (i.column() == BroadcastTableModel::TextColumn) model_->setData(i, QString(), Qt::EditRole);
  };

  auto *title = new QLabel(QStringLiteral("<b>案内放送</b>　Broadcast (Ntp.csv)"), this);
  auto *buttons = new QHBoxLayout;
  auto make = [this, buttons](const QString &text, const char *name, auto slot) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter in a surrounding dialog from pressing this button.
    b->setAutoDefault(false);
    // A click leaves the keyboard focus where it was, so the table keeps it; Tab still reaches the
    // button.
    b->setFocusPolicy(Qt::TabFocus);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  make(QStringLiteral("追加"), "addLine", &BroadcastPanel::addLine);
  make(QStringLiteral("削除"), "deleteLine", &BroadcastPanel::deleteLine);
  // Measured in the panel's font, so the symbol buttons scale with the text size.
  const int narrow = 3 * fontMetrics().horizontalAdvance(QChar(0x3042));
  make(QStringLiteral("↑"), "moveLineUp", &BroadcastPanel::moveUp)->setMaximumWidth(narrow);
  make(QStringLiteral("↓"), "moveLineDown", &BroadcastPanel::moveDown)->setMaximumWidth(narrow);
  buttons->addStretch();
  make(QStringLiteral("試聴"), "listen", &BroadcastPanel::listen)
      ->setToolTip(QStringLiteral("選んだ行を読み上げます"));
  make(QStringLiteral("■"), "stopSpeaking", &BroadcastPanel::stopSpeaking)->setMaximumWidth(narrow);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(title);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
}

BroadcastPanel::~BroadcastPanel() = default;

// Gives -1 when the table has no current cell; addLine then appends and listen does nothing.
int BroadcastPanel::currentLine() const {
  const QModelIndex i = table_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void BroadcastPanel::goToLine(int line) {
  const QModelIndex i = model_->index(line, BroadcastTableModel::TextColumn);
  if (!i.isValid()) return;
  table_->setCurrentIndex(i);
  table_->scrollTo(i);
}

void BroadcastPanel::addLine() {
  // With row 2 current the new line becomes row 3; with none current in a list of five it becomes
  // row 5, the end.
  const int at = currentLine() < 0 ? document_->broadcastCount() : currentLine() + 1;
  if (document_->insertBroadcast(at, BroadcastEntry{})) goToLine(at);
}

void BroadcastPanel::deleteLine() {
  const int line = currentLine();
  // The following line takes the deleted one's number, so the same row is selected again. Deleting
  // row 4 of five leaves four lines and selects min(4, 3) = 3; deleting the only line gives -1.
  if (document_->removeBroadcast(line)) goToLine(std::min(line, document_->broadcastCount() - 1));
}

void BroadcastPanel::moveUp() {
  const int line = currentLine();
  if (document_->moveBroadcast(line, line - 1)) goToLine(line - 1);
}

void BroadcastPanel::moveDown() {
  const int line = currentLine();
  if (document_->moveBroadcast(line, line + 1)) goToLine(line + 1);
}

bool BroadcastPanel::listen() {
  const int line = currentLine();
  if (line < 0) return false;
  if (!engine_ && !engineTried_) {
    // Set before the attempt, so a failed start is remembered: later calls go straight to the
    // message instead of trying again.
    engineTried_ = true;
    engine_ = engineFactory_ ? engineFactory_() : nullptr;
  }
  if (!engine_) {
    showMessage(QStringLiteral("音声合成を使えません（音声の辞書か声が見つかりません）。"), QString(),
                MessageButtons::Ok, MessageIcon::Error, this);
    return false;
  }
  // Stop names are read as the program reads them: with readings.csv of the
  // broadcast data's folder, found again each time in case it was edited,
  // and with the readings a stop's renaming has changed and not yet saved.
  engine_->setReadings(document_->readingsPath().isEmpty()
                           ? ReadingsTable()
                           : ReadingsTable::fromBytes(document_->readingsBytes()));
  engine_->stop();
  // The English text too, as the announcement makes it with English on.
  const BroadcastEntry &entry = document_->broadcastEntry(line);
  return entry.English.isEmpty() ? engine_->speak(entry.Text)
                                 : engine_->speakThenEnglish(entry.Text, entry.English);
}

void BroadcastPanel::stopSpeaking() {
  // There is no engine before the first listen.
  if (engine_) engine_->stop();
}

}  // namespace dez4
