#include "app/accessible_board.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QTimer>

#include "app/accessible_panel.h"
#include "app/board_speech.h"
#include "app/form1.h"
#include "app/read_only_text_interface.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"

namespace dez4 {

namespace {

QHash<const QObject *, BoardAccessibility *> &registry() {
  static QHash<const QObject *, BoardAccessibility *> boards;
  return boards;
}

// The slot number of an element of the board, 0 when it is none of 1..40.
int slotOf(Form1 &board, const QObject *element) {
  for (int slot = 1; slot <= Form1::kSlotCount; ++slot)
    if (board.Degit(slot) == element) return slot;
  return 0;
}

// What a slot shows comes from the board's model; its label, which the board
// paints itself, from the board.
QString slotNameOf(Form1 &board, SlotKind kind, int slot) {
  const BoardState::Slot &shows = board.state().slot(slot);
  const BoardLabel &label = board.lblSeiriNum(slot);
  return slotSpokenName(slot, label.caption, label.visible, shows.value, shows.text, kind);
}

QString lineTextOf(const Form1 &board) {
  const BoardState::Line &line = board.state().line();
  return stopLineSpokenText(line.name, line.withPrefix);
}

// The board window: its name, the line first, then the forty slots in
// number order, then any other element shown on it.
class AccessibleBoardWindow : public QAccessibleWidget {
 public:
  explicit AccessibleBoardWindow(Form1 *board) : QAccessibleWidget(board, QAccessible::Window) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("運賃表示器");
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return int(children().size()); }
  QAccessibleInterface *child(int index) const override {
    const QList<QWidget *> list = children();
    if (index < 0 || index >= list.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(list[index]);
  }
  int indexOfChild(const QAccessibleInterface *child) const override {
    if (!child) return -1;
    return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
  }

 private:
  Form1 *board() const { return static_cast<Form1 *>(widget()); }
  QList<QWidget *> children() const {
    QList<QWidget *> list{board()->ChimeiCtl()};
    for (int slot = 1; slot <= Form1::kSlotCount; ++slot) list.append(board()->Degit(slot));
    // The spare and the clock digits are hidden; other elements count when shown.
    for (QObject *object : board()->children()) {
      auto *widget = qobject_cast<QWidget *>(object);
      if (!widget || widget->isWindow() || widget->isHidden() || list.contains(widget)) continue;
      if (qobject_cast<M_Degit *>(widget)) continue;
      list.append(widget);
    }
    return list;
  }
};

// A digit element of the board. Its slot is looked up when it is read: the
// interface may be made while the board is still placing its elements.
class AccessibleSlot : public QAccessibleWidget {
 public:
  AccessibleSlot(M_Degit *degit, Form1 *board)
      : QAccessibleWidget(degit, QAccessible::ListItem), board_(board) {}

  QString text(QAccessible::Text t) const override {
    const int slot = slotOf(*board_, object());
    if (t != QAccessible::Name || slot == 0) return QAccessibleWidget::text(t);
    const BoardAccessibility *a11y = BoardAccessibility::forBoard(board_);
    return a11y ? a11y->slotName(slot) : slotNameOf(*board_, SlotKind::Fare, slot);
  }

 private:
  Form1 *board_;
};

// The stop-name line: a read-only text of the whole name.
class AccessibleStopLine : public QAccessibleWidget, public ReadOnlyTextInterface {
 public:
  AccessibleStopLine(ChimeiCtl_C2 *line, const Form1 *board)
      : QAccessibleWidget(line, QAccessible::StaticText), board_(board) {}

  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString shown = whole();
      return shown.isEmpty() ? QStringLiteral("行先表示 消灯") : shown;
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }

 private:
  QString wholeText() const override { return whole(); }
  QString whole() const {
    if (board_) return lineTextOf(*board_);
    // A line on no board (none in the program) is read from itself.
    const auto *line = static_cast<const ChimeiCtl_C2 *>(widget());
    return stopLineSpokenText(line->shownText(), line->shownWithTsugiwa());
  }

  // The board the line is on, when it is on one.
  const Form1 *board_;
};

// Qt keeps the first interface made for an object, and makes them even while
// no reader listens (a label's setText does): the factory must be there
// before the first board element exists.
const bool factoryInstalled = [] {
  BoardAccessibility::installFactory();
  return true;
}();

}  // namespace

BoardAccessibility::BoardAccessibility(Form1 &board, const Settings &settings, QObject *parent)
    : QObject(parent), board_(board), settings_(settings) {
  registry().insert(&board_, this);
  scheduleTurn_ = [this](std::function<void()> run) { QTimer::singleShot(kGatherMs, this, std::move(run)); };
  postEvent_ = [](QAccessibleEvent *event) { QAccessible::updateAccessibility(event); };
  lastLine_ = lineText();
  for (int slot = 1; slot <= Form1::kSlotCount; ++slot) lastSlots_[size_t(slot)] = slotName(slot);
  connect(&board_.state(), &BoardState::changed, this, [this](BoardState::Changes what) {
    if (what & (BoardState::Change::Slots | BoardState::Change::Line)) noteChanged();
  });
}

BoardAccessibility::~BoardAccessibility() { registry().remove(&board_); }

BoardAccessibility *BoardAccessibility::forBoard(const QObject *board) { return registry().value(board); }

void BoardAccessibility::installFactory() {
  // The factory installed last is asked first, and the application object
  // installs the one for Qt's own widgets: ours is installed again once the
  // application exists, so that it is asked before that one (the buttons'
  // interfaces are ours).
  static bool afterApplication = false;
  if (afterApplication) return;
  QAccessible::removeFactory(&BoardAccessibility::factory);
  QAccessible::installFactory(&BoardAccessibility::factory);
  afterApplication = QCoreApplication::instance() != nullptr;
}

QAccessibleInterface *BoardAccessibility::factory(const QString &, QObject *object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (auto *board = qobject_cast<Form1 *>(object)) return new AccessibleBoardWindow(board);
  if (auto *line = qobject_cast<ChimeiCtl_C2 *>(object))
    return new AccessibleStopLine(line, qobject_cast<Form1 *>(line->parentWidget()));
  if (auto *degit = qobject_cast<M_Degit *>(object)) {
    if (auto *board = qobject_cast<Form1 *>(degit->parentWidget())) return new AccessibleSlot(degit, board);
  }
  return panelAccessibleInterface(object);
}

QString BoardAccessibility::boardName() const { return QStringLiteral("運賃表示器"); }

QString BoardAccessibility::lineText() const { return lineTextOf(board_); }

QString BoardAccessibility::slotName(int slot) const {
  return slotNameOf(board_, slotKinds(settings_)[size_t(slot)], slot);
}

void BoardAccessibility::noteChanged() {
  if (pending_) return;
  pending_ = true;
  scheduleTurn_([this] { announceChanges(); });
}

void BoardAccessibility::announceChanges() {
  pending_ = false;
  const std::array<SlotKind, 41> kinds = slotKinds(settings_);
  int firstChanged = 0;
  for (int slot = Form1::kSlotCount; slot >= 1; --slot) {
    QString name = slotNameOf(board_, kinds[size_t(slot)], slot);
    if (name != lastSlots_[size_t(slot)]) {
      lastSlots_[size_t(slot)] = std::move(name);
      firstChanged = slot;
    }
  }
  const QString line = lineText();
  QObject *changed = nullptr;
  if (line != lastLine_) {
    lastLine_ = line;
    changed = board_.ChimeiCtl();
  } else if (firstChanged > 0) {
    changed = board_.Degit(firstChanged);
  }
  if (!changed) return;
  QAccessibleEvent event(changed, QAccessible::NameChanged);
  postEvent_(&event);
}

}  // namespace dez4
