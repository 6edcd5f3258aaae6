#include "editor/warnings_panel.h"

#include "editor/route_document.h"
#include "editor/route_warnings.h"

namespace dez4 {

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kColumnRole = Qt::UserRole + 2;

QString columnName(int column) {
  if (column == kNameColumn) return QStringLiteral("停留所名");
  if (column == kTicketColumn) return QStringLiteral("整理券番号");
  if (column >= 3) return QStringLiteral("運賃%1").arg(column - 2);
  return QString();
}
}  // namespace

WarningsPanel::WarningsPanel(RouteDocument *document, QWidget *parent)
    : QListWidget(parent), document_(document) {
  setObjectName(QStringLiteral("warnings"));
  // Looking again after every keystroke would cost more than it tells.
  delay_.setSingleShot(true);
  delay_.setInterval(150);
  connect(&delay_, &QTimer::timeout, this, &WarningsPanel::refresh);
  connect(document_, &RouteDocument::rowsEdited, &delay_, qOverload<>(&QTimer::start));
  connect(document_, &RouteDocument::rowsReset, &delay_, qOverload<>(&QTimer::start));
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
    emit cellRequested(item->data(kRowRole).toInt(), item->data(kColumnRole).toInt());
  });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    emit cellRequested(item->data(kRowRole).toInt(), item->data(kColumnRole).toInt());
  });
  refresh();
}

void WarningsPanel::refresh() {
  delay_.stop();
  clear();
  const std::vector<RouteWarning> warnings = routeWarnings(document_->rows());
  for (const RouteWarning &w : warnings) {
    QString where = QStringLiteral("%1行").arg(w.row + 1);
    if (w.column > 0) where += QStringLiteral("・") + columnName(w.column);
    auto *item = new QListWidgetItem(QStringLiteral("⚠ %1：%2").arg(where, w.text), this);
    item->setData(kRowRole, w.row);
    item->setData(kColumnRole, w.column);
  }
  if (count() == 0) {
    auto *item = new QListWidgetItem(QStringLiteral("警告はありません。"), this);
    item->setFlags(Qt::NoItemFlags);
  }
  emit countChanged(int(warnings.size()));
}

}  // namespace dez4
