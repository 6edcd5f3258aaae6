/*
 * Keeps a list of the route's warnings in step with the document. Edits and resets start a timer,
 * its timeout runs refresh(), and that rebuilds the list from routeWarnings(). Each listed warning
 * carries its row and column as item data, which a click or activation sends out as cellRequested.
 */
#include "editor/warnings_panel.h"

#include <algorithm>

#include "editor/route_document.h"
#include "editor/route_warnings.h"

namespace dez4 {

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kColumnRole = Qt::UserRole + 2;

QString columnName(int column) {
  if (column == kNameColumn) return QStringLiteral("停留所名");
  if (column == kTicketColumn) return QStringLiteral("整理券番号");
  // The fares begin at storage column 3: column 3 is fare 1 and column 43 is fare 41.
  if (column >= 3) return QStringLiteral("運賃%1").arg(column - 2);
  return QString();
}
}  // namespace

WarningsPanel::WarningsPanel(RouteDocument *document, QWidget *parent)
    : QListWidget(parent), document_(document) {
  setObjectName(QStringLiteral("warnings"));
  setUniformItemSizes(true);
  // Looking again after every keystroke would cost more than it tells.
  delay_.setSingleShot(true);
  delay_.setInterval(150);
  connect(&delay_, &QTimer::timeout, this, &WarningsPanel::refresh);
  // start() begins the 150 ms again, so a quick run of edits leads to one refresh after the last.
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
  // A direct call also covers a pending edit, so the waiting timeout is dropped.
  delay_.stop();
  clear();
  const std::vector<RouteWarning> warnings = routeWarnings(document_->rows());
  // A route of wrong fares everywhere would fill the list with thousands of
  // lines nobody reads; the first ones show where to start.
  const std::size_t listed = std::min(warnings.size(), std::size_t(kMostListed));
  for (std::size_t i = 0; i < listed; ++i) {
    const RouteWarning &w = warnings[i];
    QString where = QStringLiteral("%1行").arg(w.row + 1);
    if (w.column > 0) where += QStringLiteral("・") + columnName(w.column);
    auto *item = new QListWidgetItem(QStringLiteral("⚠ %1：%2").arg(where, w.text), this);
    item->setData(kRowRole, w.row);
    item->setData(kColumnRole, w.column);
  }
  if (warnings.size() > listed) {
    auto *more = new QListWidgetItem(QStringLiteral("…ほか %1 件").arg(warnings.size() - listed), this);
    // Without flags the line cannot be clicked, as it has no cell to go to. With 250 warnings, 200
    // are listed and this line says 50.
    more->setFlags(Qt::NoItemFlags);
  }
  if (count() == 0) {
    auto *item = new QListWidgetItem(QStringLiteral("警告はありません。"), this);
    item->setFlags(Qt::NoItemFlags);
  }
  // Reports the full number of warnings, not just the lines listed.
  emit countChanged(int(warnings.size()));
}

}  // namespace dez4
