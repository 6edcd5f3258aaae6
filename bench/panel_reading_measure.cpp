// What a screen reader's use of the control panel and the options dialog
// costs, on the offscreen platform with the real windows:
// - a key of the keypad pressed (the key's handler, the display and its two
//   events; not the repaint, which waits for the event loop), with nobody
//   told, and with a reader that reads the display's name and value at each
//   event, as a reader speaks it;
// - a turn of a digit list by the arrow key, the same two ways;
// - a reader's walk of the whole control panel and of the whole options
//   dialog through Qt's interfaces (name, role, state and value of every
//   object): the first walk, which makes the interfaces, and later ones.
//   bench_panel_reading [rounds=2000]
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <cstdio>

#include "app/accessible_panel.h"
#include "app/digit_list.h"
#include "app/form1.h"
#include "app/frm_ctl.h"
#include "app/frm_option.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"

namespace {

using namespace dez4;

// Everything a reader asks of one object; the count of objects read.
int readAll(QAccessibleInterface *object, QString &heard) {
  if (!object) return 0;
  heard += object->text(QAccessible::Name);
  heard += object->text(QAccessible::Value);
  (void)object->role();
  (void)object->state();
  if (QAccessibleValueInterface *value = object->valueInterface()) heard += value->currentValue().toString();
  int read = 1;
  for (int i = 0; i < object->childCount(); ++i) read += readAll(object->child(i), heard);
  return read;
}

double microseconds(const QElapsedTimer &timer, int count) {
  return double(timer.nsecsElapsed()) / 1e3 / count;
}

void readerAtEachEvent(bool on) {
  if (!on) {
    setReaderEventSink([](QAccessibleEvent *) {});
    return;
  }
  setReaderEventSink([](QAccessibleEvent *event) {
    QAccessibleInterface *object = event->accessibleInterface();
    static QString heard;
    heard = object->text(QAccessible::Name) + object->text(QAccessible::Value);
  });
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

  Settings settings;
  Form1 board;
  frmCtl panel(board, settings);
  board.setControlPanel(&panel);
  board.BlankAllSlots();
  panel.setSpeechEngineFactory({});
  panel.show();
  panel.startUp();
  board.show();
  // The keypad panel in front, as F2 puts it.
  emit panel.findChild<QShortcut *>(QStringLiteral("swapEntryPanels"))->activated();

  std::printf("Screen readers and the control panel, %d rounds each\n", rounds);
  for (const bool reader : {false, true}) {
    readerAtEachEvent(reader);
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
      panel.CommandButton1(10)->click();
      for (int digit : {3, 0, 5, 1, 2}) panel.CommandButton1(digit)->click();
    }
    std::printf("  keypad key pressed, %-37s %7.2f us (系統 and 5 digits a round)\n",
                reader ? "a reader reading each event:" : "nobody told:", microseconds(timer, rounds * 6));

    emit panel.findChild<QShortcut *>(QStringLiteral("swapEntryPanels"))->activated();
    DigitList *list = panel.List2(4);
    list->setFocus();
    timer.restart();
    for (int r = 0; r < rounds; ++r) QTest::keyClick(list, r % 20 < 10 ? Qt::Key_Up : Qt::Key_Down);
    emit panel.findChild<QShortcut *>(QStringLiteral("swapEntryPanels"))->activated();
    std::printf("  digit list turned by a key,  %-28s %7.2f us\n",
                reader ? "a reader reading each event:" : "nobody told:", microseconds(timer, rounds));
  }
  setReaderEventSink({});

  frmOption options(settings);
  options.show();
  for (auto [what, window] : {std::pair<const char *, QWidget *>{"control panel", &panel},
                              std::pair<const char *, QWidget *>{"options dialog", &options}}) {
    QString heard;
    QElapsedTimer timer;
    timer.start();
    const int objects = readAll(QAccessible::queryAccessibleInterface(window), heard);
    const double first = microseconds(timer, 1) / 1e3;
    const int walks = std::max(1, rounds / 20);
    timer.restart();
    for (int w = 0; w < walks; ++w) {
      heard.clear();
      readAll(QAccessible::queryAccessibleInterface(window), heard);
    }
    std::printf("  whole %-15s %4d objects: first walk %6.2f ms, later walks %6.2f ms\n", what, objects,
                first, microseconds(timer, walks) / 1e3);
  }
  mdlSndAPI::CloseAll();
  return 0;
}
