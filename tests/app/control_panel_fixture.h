#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/form1.h"
#include "app/frm_ctl.h"
#include "platform/system_services.h"
#include "display/chimei_ctl_c2.h"
#include "display/m_degit.h"
#include "settings/settings.h"
#include "sound/mdl_snd_api.h"
#include "tests/support/fake_system.h"
#include "tests/support/message_recorder.h"
#include "tests/support/route_fixture.h"

namespace dez4::test {

// The board and the control panel as the program starts them, on the
// offscreen screen, with the fare data folder in a temporary folder. Message
// boxes are answered, the lamp test's pause is skipped.
class ControlPanelTest : public ::testing::Test {
 protected:
  // Without a speech engine unless a test gives a way to make one.
  explicit ControlPanelTest(mdlM_Tape::EngineFactory speechEngine = {}) {
    settings.setText(QStringLiteral("FareDataFolder"), dir.path());
    board.setControlPanel(&panel);
    board.BlankAllSlots();
    // With no engine the announcement group stays locked, as on a machine
    // without the voice.
    panel.setSpeechEngineFactory(std::move(speechEngine));
    panel.show();
    panel.startUp();
    board.show();
    mdlSndAPI::CloseAll();
  }
  ~ControlPanelTest() override { mdlSndAPI::CloseAll(); }

  QString writeRoute(const QString &fileName, const std::vector<FareRow> &rows) {
    return writeFareFile(dir.path(), fileName, rows);
  }
  // A route of the given rows whose fare at (row, column) is 100 * row + column.
  QString writeNumberedRoute(const QString &fileName, int rows) {
    return writeRoute(fileName, makeRoute(rows, [](int r, int k) { return qint16(100 * r + k); }));
  }

  void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 13)); }

  // Types on the keypad: digits, 'R' for "系統" and 'S' for "区間".
  void typeOnKeypad(const QString &keys) {
    for (QChar key : keys) {
      const int index = key == u'R' ? 10 : key == u'S' ? 11 : key.digitValue();
      click(panel.CommandButton1(index));
    }
  }
  // Route setting from the keypad panel.
  void setRoute(const QString &route, const QString &section) {
    typeOnKeypad(QStringLiteral("R") + route + QStringLiteral("S") + section);
    click(panel.Command1(1));
  }

  // A click that waits in the window system's queue until the next event pass.
  static void queueClick(QWidget *button) {
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
  // Runs the action during the lamp test's three-second pause.
  void duringLampTest(std::function<void()> action) {
    SystemHooks hooks = systemHooks();
    hooks.sleep = [action, sleep = hooks.sleep](int ms) {
      sleep(ms);
      if (ms == 3000) action();
    };
    setSystemHooks(hooks);
  }

  DegitValue slot(int i) { return board.Degit(i)->Value(); }
  ChimeiCtl_C2 &line() { return *board.ChimeiCtl(); }
  RouteState &route() { return panel.routeState(); }

  QTemporaryDir dir;
  FakeSystem system;
  MessageRecorder messages;
  Settings settings;
  Form1 board;
  frmCtl panel{board, settings};
};

}  // namespace dez4::test
