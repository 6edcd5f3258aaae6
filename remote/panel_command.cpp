/*
 * Turns commands into the words of the page's messages and back, both through one table indexed by
 * the enum's value.
 */
#include "remote/panel_command.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

namespace dez4 {

namespace {

constexpr int kCommandCount = int(PanelCommand::KeypadReset) + 1;

// The order must follow PanelCommand: Key0 is 9, so Key4 is 13 and finds "key4". A name too few
// would still compile and leave a null pointer at the end.
const std::array<const char *, kCommandCount> &commandNames() {
  static const std::array<const char *, kCommandCount> names = {
      "back",       "forward", "clear", "tapeBack", "tapeNext", "tapeStop", "backlight0", "backlight1",
      "backlight2", "key0",    "key1",  "key2",     "key3",     "key4",     "key5",       "key6",
      "key7",       "key8",    "key9",  "route",    "section",  "reset"};
  return names;
}

}  // namespace

QString panelCommandName(PanelCommand command) {
  return QString::fromLatin1(commandNames()[std::size_t(command)]);
}

std::optional<PanelCommand> parsePanelMessage(const QByteArray &message) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(message, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  // A second member rules the message out even when "press" is good.
  if (object.size() != 1) return std::nullopt;
  const QJsonValue press = object.value(QLatin1String("press"));
  if (!press.isString()) return std::nullopt;
  const QString name = press.toString();
  for (int i = 0; i < kCommandCount; ++i)
    if (name == QLatin1String(commandNames()[std::size_t(i)])) return PanelCommand(i);
  return std::nullopt;
}

}  // namespace dez4
