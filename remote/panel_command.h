#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dez4 {

// A button of the operator's page. Each stands for one button of the control
// panel and is run by that button's own handler.
enum class PanelCommand {
  StopBack,      // データ戻し
  StopForward,   // データ送り
  DisplayClear,  // 表示消去
  TapeBack,      // 戻し
  TapeNext,      // 送り
  TapeStop,      // ■
  BacklightOff,  // OFF
  BacklightOn1,  // ON1
  BacklightOn2,  // ON2
  Key0,          // the keypad's digits 0 .. 9
  Key9 = Key0 + 9,
  KeyRoute,     // 系統
  KeySection,   // 区間
  KeypadReset,  // the keypad panel's リセット
};

// The name the page sends for a command, as in {"press":"forward"}.
QString panelCommandName(PanelCommand command);

// Reads one message of the operator's page: a JSON object with the single
// member "press" naming a command. Anything else (other JSON, other members,
// an unknown name, text that is not JSON) is no command.
std::optional<PanelCommand> parsePanelMessage(const QByteArray &message);

}  // namespace dez4
