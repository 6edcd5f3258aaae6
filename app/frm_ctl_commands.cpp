// The control panel's buttons as PanelCommands: each action is pressed as its
// button is clicked, and the commands' state follows what the buttons show
// (a button disabled by its own or by its group's or window's state is an
// action not available), so a caller outside the panel sees what the
// operator sees and can do no more than the operator can.

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

#include "app/frm_ctl.h"
#include "app/keypad_display.h"
#include "app/tape_group.h"

namespace dez4 {

QAbstractButton *frmCtl::buttonFor(PanelAction action) const {
  switch (action) {
    case PanelAction::StopBack:
      return command2_[0];
    case PanelAction::StopForward:
      return command2_[1];
    case PanelAction::DisplayClear:
      return check1_;
    case PanelAction::TapeBack:
      return cmdTapeBack_;
    case PanelAction::TapeNext:
      return cmdTapeNext_;
    case PanelAction::TapeStop:
      return cmdTapeStop_;
    case PanelAction::TapeAdjust:
      return cmdTapeSet_;
    case PanelAction::BacklightOff:
      return option4_[0];
    case PanelAction::BacklightOn1:
      return option4_[1];
    case PanelAction::BacklightOn2:
      return option4_[2];
    case PanelAction::KeyRoute:
      return commandButton1_[10];
    case PanelAction::KeySection:
      return commandButton1_[11];
    case PanelAction::KeypadReset:
      return command1_[1];
    case PanelAction::ListReset:
      return command1_[0];
    case PanelAction::LateNightFare:
      return check2_;
    default:
      break;
  }
  const int digit = int(action) - int(PanelAction::Key0);
  return digit >= 0 && digit <= 9 ? commandButton1_[size_t(digit)] : nullptr;
}

void frmCtl::bindCommands() {
  for (int i = 0; i < kPanelActionCount; ++i) {
    const auto action = PanelAction(i);
    QAbstractButton *button = buttonFor(action);
    // click() does nothing on a disabled button, as a mouse click would.
    commands_.bindPress(action, [button] { button->click(); });
    commands_.setAvailable(action, button->isEnabled());
    commands_.setChecked(action, button->isChecked());
    button->installEventFilter(this);
    connect(button, &QAbstractButton::toggled, &commands_,
            [this, action](bool on) { commands_.setChecked(action, on); });
    // Made last, so that a press is told after the button's own handlers.
    connect(button, &QAbstractButton::clicked, &commands_, [this, action] { commands_.notePressed(action); });
  }
  commands_.bindStopStep([this](int index) { Command2_Click(index); });
  commands_.bindRouteSetting([this](const QString &route, const QString &section) {
    const RouteSettingResult result = keypadRouteSetting(route, section);
    return PanelRouteResult{result.routeSet, result.message, result.detail};
  });
  commands_.bindRouteReader([this] {
    return PanelRoute{route_.RouteNo, int(route_.SectionNo), int(route_.RowCount), int(route_.CurrentStop)};
  });
  commands_.setTapeCaption(grpMTape_->title());
  tapeGroup_->setCaptionListener([this](const QString &caption) { commands_.setTapeCaption(caption); });
  tellKeypad();
}

void frmCtl::tellKeypad() {
  commands_.setKeypad(label2_[0]->text(), label2_[2]->text(), keypadTarget_ == -1);
}

bool frmCtl::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::EnabledChange) {
    for (int i = 0; i < kPanelActionCount; ++i) {
      QAbstractButton *button = buttonFor(PanelAction(i));
      if (button == watched) commands_.setAvailable(PanelAction(i), button->isEnabled());
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace dez4
