#pragma once

namespace dez4 {

// An operator action of the control panel, one for each of its buttons that
// other parts of the program press or show.
enum class PanelAction {
  StopBack,      // データ戻し
  StopForward,   // データ送り
  DisplayClear,  // 表示消去
  TapeBack,      // 戻し
  TapeNext,      // 送り
  TapeStop,      // ■
  TapeAdjust,    // 調整
  BacklightOff,  // OFF
  BacklightOn1,  // ON1
  BacklightOn2,  // ON2
  Key0,          // the keypad's digits 0 .. 9
  Key9 = Key0 + 9,
  KeyRoute,     // 系統
  KeySection,   // 区間
  KeypadReset,  // the keypad panel's リセット
  ListReset,    // the list panel's リセット
  LateNightFare,  // 深夜料金
};

inline constexpr int kPanelActionCount = int(PanelAction::LateNightFare) + 1;

}  // namespace dez4
