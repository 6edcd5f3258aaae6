/*
 * Shows the document's broadcast lines as an editable table and turns each accepted cell edit into
 * a change of the document. No copy of the lines is kept: data() reads the entry from the document
 * at each call, and setData() hands a changed entry back to it. When the document signals
 * broadcastReset, the constructor's slot resets the model, so that attached views read everything
 * again.
 */
#include "editor/broadcast_table_model.h"

#include <QBrush>
#include <QColor>

#include "sound/broadcast_data_writer.h"

namespace dez4 {

BroadcastTableModel::BroadcastTableModel(RouteDocument *document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {
  connect(document_, &RouteDocument::broadcastReset, this, [this] {
    beginResetModel();
    endResetModel();
  });
}

int BroadcastTableModel::rowCount(const QModelIndex &parent) const {
  // A valid parent is a cell, and cells have no children here; without the 0 the table would look
  // like a tree.
  return parent.isValid() ? 0 : document_->broadcastCount();
}

int BroadcastTableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant BroadcastTableModel::data(const QModelIndex &index, int role) const {
  // With 3 lines, row 2 is the last to pass; a later row gets an empty value instead of reaching
  // the document.
  if (!index.isValid() || index.row() >= document_->broadcastCount()) return {};
  const BroadcastEntry &entry = document_->broadcastEntry(index.row());
  switch (index.column()) {
    case NumberColumn:
      if (role == Qt::DisplayRole) return index.row() + 1;
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case TextColumn:
      if (role == Qt::DisplayRole || role == Qt::EditRole) return entry.Text;
      // The check takes the whole entry, so this column and the English one share one verdict and
      // turn red together.
      if (role == Qt::ToolTipRole && !broadcastLineKeepsEntry(entry))
        return QStringLiteral(
            "この文はそのままでは保存できません（Shift-JIS にない文字か、引用符の中の \"）。");
      if (role == Qt::ForegroundRole && !broadcastLineKeepsEntry(entry)) return QBrush(QColor(0xC0, 0, 0));
      return {};
    case LinkColumn:
      if (role == Qt::CheckStateRole) return entry.LinkFlag == 1 ? Qt::Checked : Qt::Unchecked;
      // The approach line is named by its kind; other flags but 0 and 1
      // (which read as unlinked) are shown as they are, so that none is lost unseen.
      if (role == Qt::DisplayRole && entry.LinkFlag == kApproachLinkFlag) return QStringLiteral("接近");
      // The approach flag has returned above. Of the rest, 5 is shown as "5" beside an empty box,
      // while 0 and 1 give no text because the tick alone tells them apart.
      if (role == Qt::DisplayRole)
        return entry.LinkFlag == 1 || entry.LinkFlag == 0 ? QVariant() : int(entry.LinkFlag);
      if (role == Qt::ToolTipRole && entry.LinkFlag == kApproachLinkFlag)
        return QStringLiteral(
            "接近放送（連動 2）: "
            "自動運行で停留所に近づいたときに放送します。手で送ると、表示器を進めない文です。");
      if (role == Qt::ToolTipRole)
        return QStringLiteral("放送の後、表示器も1停留所進めます（戻しでは戻します）。");
      return {};
    case SoundColumn:
      // A 0 is shown as a blank cell, but the edit role below still gives the number.
      if (role == Qt::DisplayRole)
        return entry.SoundFlag == 0 ? QVariant(QString()) : QVariant(int(entry.SoundFlag));
      if (role == Qt::EditRole) return int(entry.SoundFlag);
      if (role == Qt::ToolTipRole) return QStringLiteral("放送前の効果音 1・2・3（それ以外は鳴らしません）");
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case EnglishColumn:
      if (role == Qt::DisplayRole || role == Qt::EditRole) return entry.English;
      if (role == Qt::ToolTipRole)
        return broadcastLineKeepsEntry(entry)
                   ? QStringLiteral("英語を入れたとき、文のあとに英語の声で読みます（空なら読みません）。")
                   : QStringLiteral(
                         "この英語はそのままでは保存できません（Shift-JIS にない文字か、引用符の中の \"）。");
      if (role == Qt::ForegroundRole && !broadcastLineKeepsEntry(entry)) return QBrush(QColor(0xC0, 0, 0));
      return {};
  }
  return {};
}

bool BroadcastTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid()) return false;
  // This is a copy, so the fields not edited go back unchanged and a refused value leaves the
  // document as it was.
  BroadcastEntry entry = document_->broadcastEntry(index.row());
  if (index.column() == TextColumn && role == Qt::EditRole) {
    entry.Text = value.toString();
  } else if (index.column() == EnglishColumn && role == Qt::EditRole) {
    // Blanks at its ends would be dropped by the reader anyway.
    entry.English = value.toString().trimmed();
  } else if (index.column() == LinkColumn && role == Qt::CheckStateRole) {
    // Only 1 or 0 is written. A line with flag 5 shows an empty box, so ticking it replaces the 5
    // with 1.
    entry.LinkFlag = value.toInt() == Qt::Checked ? 1 : 0;
  } else if (index.column() == SoundColumn && role == Qt::EditRole) {
    const QString text = value.toString().trimmed();
    // Empty text counts as a valid 0; for other text toInt() decides, so " 3 " gives 3 and "abc"
    // is refused. The range is tested before the narrowing below, or 40000 would wrap to -25536.
    bool ok = text.isEmpty();
    const int flag = text.isEmpty() ? 0 : text.toInt(&ok);
    if (!ok || flag < -32768 || flag > 32767) return false;
    entry.SoundFlag = qint16(flag);
  } else {
    return false;
  }
  return document_->setBroadcastEntry(index.row(), entry);
}

Qt::ItemFlags BroadcastTableModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // These flags must match what setData() accepts: text edits for three columns, a check state for
  // the link column, nothing for the number.
  if (index.column() == TextColumn || index.column() == SoundColumn || index.column() == EnglishColumn)
    f |= Qt::ItemIsEditable;
  if (index.column() == LinkColumn) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant BroadcastTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NumberColumn:
      return QStringLiteral("番号");
    case TextColumn:
      return QStringLiteral("放送文");
    case LinkColumn:
      return QStringLiteral("連動");
    case SoundColumn:
      return QStringLiteral("効果音");
    case EnglishColumn:
      return QStringLiteral("英語 / English");
    default:
      return {};
  }
}

}  // namespace dez4
