#pragma once

// The control panel as a feature of our own sees it: the window its objects
// and dialogs belong to, the own-features menu its entries go in, the
// commands, the announcements, and the hooks for the names and the version
// text. A feature takes this and never the panel's class, so that adding
// one changes nothing in the panel.

#include <QImage>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace dez4 {

class PanelCommands;
class TapeGroup;

class PanelFeatureHost {
 public:
  // The panel's window: the parent of a feature's objects and its dialogs.
  virtual QWidget &panelWindow() = 0;
  // The menu of the program's own features, opened by a right click on the
  // panel, so that the original controls keep their layout.
  virtual QMenu *ownFeaturesMenu() const = 0;
  virtual PanelCommands &commands() = 0;
  // The announcement group and its announcements.
  virtual TapeGroup &tapeGroup() = 0;
  // The second name the stop-name line shows for a name (empty for none).
  virtual void setSecondNameSource(std::function<QString(const QString &)> source) = 0;
  // Told the broadcast data folder at every route setting.
  virtual void setBroadcastFolderListener(std::function<void(const QString &)> listener) = 0;
  // The route as typed on the entry panel in use, set or not.
  virtual QString typedRouteText() const = 0;
  // Lines the version text shows after its empty line, CR LF ended.
  virtual void setVersionNote(const QString &lines) = 0;
  // A picture shown under the version text.
  virtual void setVersionPicture(const QImage &picture) = 0;

 protected:
  ~PanelFeatureHost() = default;
};

}  // namespace dez4
