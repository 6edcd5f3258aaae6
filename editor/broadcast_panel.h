#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace dez4 {

class BroadcastTableModel;
class EditorTableView;
class RouteDocument;
class SpeechEngine;

// The broadcast view: the announcement lines of Ntp.csv with their link and
// sound flags, and 試聴 (listen) through the program's own speech engine.
class BroadcastPanel : public QWidget {
  Q_OBJECT

 public:
  BroadcastPanel(RouteDocument *document, QWidget *parent = nullptr);
  ~BroadcastPanel() override;

  EditorTableView *table() { return table_; }
  BroadcastTableModel *model() { return model_; }

  // Where the engine comes from; the program's own engine unless replaced.
  using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
  void setEngineFactory(EngineFactory factory) { engineFactory_ = std::move(factory); }

  void addLine();
  void deleteLine();
  void moveUp();
  void moveDown();
  // Speaks the current line; false when no engine could be made.
  bool listen();
  void stopSpeaking();

 private:
  int currentLine() const;
  void goToLine(int line);

  RouteDocument *document_;
  BroadcastTableModel *model_;
  EditorTableView *table_;
  EngineFactory engineFactory_;
  std::unique_ptr<SpeechEngine> engine_;
  bool engineTried_ = false;
};

}  // namespace dez4
