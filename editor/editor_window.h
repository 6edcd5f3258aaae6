#pragma once

// The route-data editor's window: the stops, the fare triangle, the board
// preview and the broadcast lines side by side, the warnings under them. The
// window only wires the panels to one RouteDocument and asks the user for
// file names; every edit is the document's.

#include <QMainWindow>
#include <QSize>
#include <functional>

class QAction;
class QLabel;

namespace dez4 {

class BoardPreview;
class BroadcastPanel;
class FareTrianglePanel;
class RouteDocument;
class StopsPanel;
class WarningsPanel;

// The keys of the editor, in Japanese and English (ヘルプ → キー操作).
QString keysHelpText();

class EditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The size the window opens at where the screen has room for it.
  static constexpr QSize kWantedSize{1270, 980};

  explicit EditorWindow(QWidget *parent = nullptr);
  ~EditorWindow() override;

  RouteDocument *document() { return document_; }
  StopsPanel *stops() { return stops_; }
  FareTrianglePanel *triangle() { return triangle_; }
  BroadcastPanel *broadcast() { return broadcast_; }
  BoardPreview *preview() { return preview_; }
  WarningsPanel *warnings() { return warnings_; }

  // Where file names come from: a file dialog unless replaced (tests).
  enum class FileChoice { OpenFare, SaveFare, OpenCsv, SaveCsv, OpenBroadcast };
  using FileChooser = std::function<QString(FileChoice, const QString &suggestion)>;
  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // Opens a file (.hy3, or .csv as fare rows); shows the reader's message
  // and keeps the route as it was when it fails.
  bool openPath(const QString &path);
  bool save();
  bool saveAs();
  bool newRoute();
  void openAsked();
  void openCsvAsked();
  void exportCsvAsked();
  void openBroadcastAsked();
  QAction *action(const QString &name) const;

  // The preview and the stops view take the looks of the simulator's
  // settings file (panel picture, "次は", colours, fonts), so that they show
  // the user's board. A damaged file is said on standard error and in the
  // status bar; the file is never written.
  void useSimulatorSettings(const QString &path);
  // Moves and sizes the window into the largest part of the screen beside
  // the simulator's board and control panel (see editorPlacement).
  void placeBesideSimulator();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  void buildActions();
  void updateTitle();
  bool mayDiscardChanges();
  void goToWarning(int row, int column);

  RouteDocument *document_;
  StopsPanel *stops_;
  FareTrianglePanel *triangle_;
  BroadcastPanel *broadcast_;
  BoardPreview *preview_;
  WarningsPanel *warnings_;
  QLabel *rowLabel_;
  FileChooser chooseFile_;
};

}  // namespace dez4
