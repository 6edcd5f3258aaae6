/*
 * Adds a menu entry that starts the route-data editor as a separate program and shows an error box
 * if it can't be started.
 */
#include "app/route_editor_entry.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include "app/panel_feature_host.h"
#include "platform/message_box.h"
#include "platform/program_launcher.h"
#include "route/fare_file_path.h"
#include "settings/settings.h"

namespace dez4 {

void addRouteEditorEntry(PanelFeatureHost &panel, const Settings &settings) {
  QAction *edit = panel.ownFeaturesMenu()->addAction(QStringLiteral("路線データを編集…（dez4-edit）"));
  edit->setObjectName(QStringLiteral("editRouteData"));
  // The panel and settings are captured by reference and read at each click, so both must outlive
  // the entry.
  QObject::connect(edit, &QAction::triggered, &panel.panelWindow(), [&panel, &settings] {
    const QString route = panel.typedRouteText();
    QStringList arguments;
    // Text without a digit from 0 to 9 passes no file to the editor.
    if (route.contains(QRegularExpression(QStringLiteral("[0-9]"))))
      arguments << fareFilePath(settings.text(QStringLiteral("FareDataFolder")), route);
    if (!startCompanionProgram(QStringLiteral("dez4-edit"), arguments))
      showMessage(QStringLiteral("路線データエディター（dez4-edit）を起動できませんでした。"), QString(),
                  MessageButtons::Ok, MessageIcon::Error, &panel.panelWindow());
  });
}

}  // namespace dez4
