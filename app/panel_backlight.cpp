/*
 * Switches the board to a backlight state in two independent parts, the picture and the label
 * colour. showStatePicture turns its failures into a number, which runBacklight reports through
 * backlightFailureText before it goes on to the labels. A picture that fails therefore does not
 * keep the colour from changing.
 */
#include "app/panel_backlight.h"

#include <QFileInfo>
#include <new>

#include "app/form1.h"
#include "app/panel_picture_file.h"
#include "platform/failure.h"
#include "platform/message_box.h"
#include "settings/set_prop.h"
#include "settings/settings.h"

namespace dez4 {

namespace {

struct StatePanel {
  const char *userOption;
  const char *userFile;
};

// Indexed by the backlight state, so the rows must stay in the order OFF, ON1, ON2.
const StatePanel kStatePanels[3] = {
    {"PanelOffUser", "PanelOffFile"},
    {"PanelOn1User", "PanelOn1File"},
    {"PanelOn2User", "PanelOn2File"},
};

QString setting(const char *name) { return QString::fromLatin1(name); }

// Steps 2 and 3: the picture. Returns the failure number, 0 when none.
int showStatePicture(Form1 &board, const Settings &settings, int state) {
  try {
    // Keeps a state such as 3 from reading past the table; the failure is caught below and
    // returned as its number.
    if (state < 0 || state > 2) raiseFailure(FailureCode::SubscriptOutOfRange);
    const StatePanel &panel = kStatePanels[state];
    // Both settings must be on for the operator's file to be used. With PanelIndividual off, the
    // state's own option has no effect and the built-in picture is shown.
    if (settings.isSelected(setting("PanelIndividual")) && settings.isSelected(setting(panel.userOption))) {
      const QString path = settings.text(setting(panel.userFile));
      const QFileInfo file(path);
      // An empty path names no file; a missing file leaves the picture as it is.
      if (path.isEmpty() || !file.exists() || file.isDir()) return 0;
      const PanelPictureLoad load = loadPanelPicture(path, board.size());
      // Returns before setPicture, so the board keeps the picture it had.
      if (load.failure != 0) return load.failure;
      board.setPicture(load.picture);
    } else {
      board.setPicture(board.imgRes(state));
    }
  } catch (const FailureError &failure) {
    return failure.number();
  } catch (const std::bad_alloc &) {
    return FailureCode::OutOfMemory;
  }
  return 0;
}

}  // namespace

// Each text starts with the number itself; a hint follows only for the classes listed.
// SubscriptOutOfRange, for one, falls to the default and ends after its number.
QString backlightFailureText(int number) {
  QString text = QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(number);
  switch (number) {
    case FailureCode::OutOfMemory:
    case FailureCode::OutOfStackSpace:
    case FailureCode::InternalError:
      text += QStringLiteral(
          "　内部的なエラーです。みなも舎へ報告してください。エラー場所：frmCtl.Option4_Click()");
      break;
    case FailureCode::FileNotFound:
    case FailureCode::PathFileAccessError:
    case FailureCode::PathNotFound:
      text += QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
      break;
    case FailureCode::DeviceIoError:
    case FailureCode::DeviceUnavailable:
      text += QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
      break;
    case FailureCode::InvalidPicture:
      text += QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
      break;
    default:
      break;
  }
  return text;
}

void runBacklight(Form1 &board, const Settings &settings, std::int16_t state, QWidget *owner) {
  const OleColor color = settings.color(setting(ticketNumberColorSetting(state)));
  const int failure = showStatePicture(board, settings, state);
  if (failure != 0)
    showMessage(backlightFailureText(failure), QStringLiteral("エラー"), MessageButtons::Ok,
                MessageIcon::Error, owner);
  // The labels count from 1, so the last slot is included. Their colours are plain fields, and the
  // update below asks for the repaint.
  for (int i = 1; i <= Form1::kSlotCount; ++i) board.lblSeiriNum(i).color = color;
  board.update();
}

}  // namespace dez4
