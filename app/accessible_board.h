#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;

namespace dez4 {

class ChimeiCtl_C2;
class Form1;
class M_Degit;
class Settings;

// The board for screen readers. The board paints its labels itself and its
// elements draw into images, so Qt finds nothing to read in it; this gives
// the window (運賃表示器), the stop-name line (a text with the whole name)
// and the forty slots ("整理券 5 番 230円") interfaces of their own, through
// a factory, and tells readers what changed. What the slots and the line
// show is read from the board's model (Form1::state()), and its change
// signal is what wakes the gathering.
//
// A stop change writes up to forty slots and the line, with event passes in
// between (the board update runs one, and so does the line). Announcing each
// would bury the name, so changes are gathered for a moment (kGatherMs) and
// then one event is posted: a name change of the line when its text changed,
// else of the first slot that changed.
class BoardAccessibility : public QObject {
  Q_OBJECT

 public:
  static constexpr int kGatherMs = 50;

  BoardAccessibility(Form1 &board, const Settings &settings, QObject *parent = nullptr);
  ~BoardAccessibility() override;

  // The interface factory for the board's classes; installed before main().
  static QAccessibleInterface *factory(const QString &className, QObject *object);
  // Installs the factory once; the windows call it before they build their
  // controls, so that it is in place whatever links the program.
  static void installFactory();

  // The names a reader hears now.
  QString boardName() const;
  QString lineText() const;
  QString slotName(int slot) const;

  // Seams for tests: how the gathering is run later (a kGatherMs timer
  // unless replaced), and where an event goes (Qt's accessibility
  // unless replaced).
  using TurnScheduler = std::function<void(std::function<void()>)>;
  void setTurnScheduler(TurnScheduler scheduler) { scheduleTurn_ = std::move(scheduler); }
  using EventSink = std::function<void(QAccessibleEvent *)>;
  void setEventSink(EventSink sink) { postEvent_ = std::move(sink); }

  // Something on the board may have changed: gather it soon.
  void noteChanged();
  // The gathering: compares with what was last announced and posts at most
  // one event. Run by the scheduler; public for benchmarks.
  void announceChanges();

  Form1 &board() { return board_; }
  static BoardAccessibility *forBoard(const QObject *board);

 private:
  Form1 &board_;
  const Settings &settings_;
  TurnScheduler scheduleTurn_;
  EventSink postEvent_;
  bool pending_ = false;
  QString lastLine_;
  std::array<QString, 41> lastSlots_;
};

}  // namespace dez4
