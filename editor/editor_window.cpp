/*
 * Builds the editor's main window and passes control between its menus, its panels and the one
 * RouteDocument they share. Actions call a panel or one of the file methods here; those get a path
 * from chooseFile_, give it to the document and show its message when the result is not ok.
 * Signals carry changes the other way: the undo stack and the paths update the title, the current
 * stop moves the preview, and a chosen warning moves the cursor to its cell. The panels must exist
 * before the connections and buildActions(), which use their pointers.
 */
#include "editor/editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "editor/board_preview.h"
#include "editor/broadcast_panel.h"
#include "editor/editor_placement.h"
#include "editor/editor_table_view.h"
#include "editor/fare_triangle_model.h"
#include "editor/fare_triangle_panel.h"
#include "editor/route_document.h"
#include "editor/stops_panel.h"
#include "editor/stops_table_model.h"
#include "editor/warnings_panel.h"
#include "platform/message_box.h"
#include "platform/screen_area.h"
#include "platform/tool_language.h"

namespace dez4 {

namespace {

const QString kTitle = QStringLiteral("路線データエディター");

// The standard source of file names behind chooseFile_. A cancelled dialog gives an empty string,
// which the callers take as a request to do nothing.
QString dialogChoice(QWidget *owner, EditorWindow::FileChoice choice, const QString &suggestion) {
  const QString fare = QStringLiteral("運賃データ (*.hy3)");
  const QString csv = QStringLiteral("CSV (*.csv)");
  const QString tape = QStringLiteral("放送用データ (*tp.csv *Tp.csv)");
  switch (choice) {
    case EditorWindow::FileChoice::OpenFare:
      // CSV is offered here as well, because openPath() picks the reader by the file's extension.
      return QFileDialog::getOpenFileName(owner, QStringLiteral("開く"), suggestion,
                                          fare + QStringLiteral(";;") + csv);
    case EditorWindow::FileChoice::SaveFare:
      return QFileDialog::getSaveFileName(owner, QStringLiteral("名前を付けて保存"), suggestion, fare);
    case EditorWindow::FileChoice::OpenCsv:
      return QFileDialog::getOpenFileName(owner, QStringLiteral("CSV を開く"), suggestion, csv);
    case EditorWindow::FileChoice::SaveCsv:
      return QFileDialog::getSaveFileName(owner, QStringLiteral("CSV に書き出す"), suggestion, csv);
    case EditorWindow::FileChoice::OpenBroadcast:
      return QFileDialog::getOpenFileName(owner, QStringLiteral("放送用データを開く"), suggestion, tape);
  }
  return {};
}

}  // namespace

QString keysHelpText() {
  return QStringLiteral(
      "矢印: セルの移動　入力・F2・Enter: 編集（Enter で確定して下へ）　Delete: 消去\n"
      "Ctrl+C / Ctrl+V: コピー・貼り付け（表計算ソフトのタブ区切り）\n"
      "Ctrl+D / Ctrl+R: 下へ・右へコピー　Ctrl+Z / Ctrl+Y: 元に戻す・やり直し\n"
      "Ctrl+S: 保存　Alt+↑ / Alt+↓: 停留所の移動　F5: 走らせる　Ctrl+L: 試聴\n"
      "\n"
      "Arrows move, typing, F2 or Enter edit (Enter commits and goes down), Delete clears;\n"
      "Ctrl+C / Ctrl+V copy and paste spreadsheet blocks; Ctrl+D / Ctrl+R fill down / right;\n"
      "Ctrl+Z / Ctrl+Y undo / redo; Ctrl+S saves; Alt+Up / Alt+Down move a stop;\n"
      "F5 runs the route on the board; Ctrl+L speaks the announcement.");
}

EditorWindow::EditorWindow(QWidget *parent) : QMainWindow(parent), document_(new RouteDocument(this)) {
  // The editor's windows are Japanese: the readers' warnings and problems it
  // shares with dez4-data speak Japanese here too, whatever the locale.
  setToolSpeaksJapanese(true);
  setObjectName(QStringLiteral("EditorWindow"));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("dez4")));
  // Set before any action can run; setFileChooser() may replace it later.
  chooseFile_ = [this](FileChoice choice, const QString &suggestion) {
    return dialogChoice(this, choice, suggestion);
  };

  stops_ = new StopsPanel(document_, this);
  triangle_ = new FareTrianglePanel(document_, this);
  broadcast_ = new BroadcastPanel(document_, this);
  preview_ = new BoardPreview(document_, this);
  warnings_ = new WarningsPanel(document_, this);

  // Left: the stops over the broadcast lines; right: the board over the
  // fare triangle, so the whole fits a 1280-pixel screen.
  auto *top = new QWidget(this);
  auto *topLayout = new QGridLayout(top);
  topLayout->setContentsMargins(4, 4, 4, 0);
  topLayout->addWidget(new QLabel(QStringLiteral("<b>表示器プレビュー</b>　Preview"), top), 0, 0);
  topLayout->addWidget(preview_, 1, 0);
  rowLabel_ = new QLabel(top);
  rowLabel_->setObjectName(QStringLiteral("previewRow"));
  rowLabel_->setWordWrap(true);
  rowLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  topLayout->addWidget(rowLabel_, 1, 1);
  topLayout->setColumnStretch(1, 1);

  auto *left = new QSplitter(Qt::Vertical, this);
  left->addWidget(stops_);
  left->addWidget(broadcast_);
  left->setStretchFactor(0, 3);
  left->setStretchFactor(1, 2);
  auto *right = new QSplitter(Qt::Vertical, this);
  right->addWidget(top);
  right->addWidget(triangle_);
  // Extra height goes to the fare triangle while the board keeps its own, and the board cannot be
  // dragged shut.
  right->setStretchFactor(0, 0);
  right->setStretchFactor(1, 1);
  right->setCollapsible(0, false);
  auto *split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(left);
  split->addWidget(right);
  // Extra width goes to the right side. The starting widths, 430 + 830 = 1260, nearly fill the
  // 1270 of kWantedSize.
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({430, 830});
  setCentralWidget(split);

  auto *dock = new QDockWidget(QStringLiteral("警告　Warnings"), this);
  dock->setObjectName(QStringLiteral("warningsDock"));
  // Movable is the only feature given, so the dock can be neither closed nor floated and the
  // warnings stay in the window.
  dock->setFeatures(QDockWidget::DockWidgetMovable);
  dock->setWidget(warnings_);
  addDockWidget(Qt::BottomDockWidgetArea, dock);
  // Six text lines high, so it follows the font: a line height of 20 gives 120 pixels.
  resizeDocks({dock}, {6 * fontMetrics().height()}, Qt::Vertical);
  connect(warnings_, &WarningsPanel::cellRequested, this, &EditorWindow::goToWarning);
  connect(warnings_, &WarningsPanel::countChanged, dock, [dock](int n) {
    dock->setWindowTitle(n == 0 ? QStringLiteral("警告　Warnings")
                                : QStringLiteral("警告 (%1)　Warnings").arg(n));
  });

  connect(stops_, &StopsPanel::currentRowChanged, preview_, [this](int row) {
    // During a run the preview steps through the stops itself, and a cursor move must not pull it
    // away.
    if (!preview_->running()) preview_->showRow(row);
    // The fare table follows to the stop's column, its own cursor staying.
    QTableView *table = triangle_->table();
    // A stop's row in the stops table is its column in the fare table. Using the topmost visible
    // row as the target keeps the vertical position, so the table scrolls only sideways. In an
    // empty table rowAt() gives -1, which is raised to 0; if the index is still invalid, nothing
    // scrolls.
    const QModelIndex at = table->model()->index(std::max(table->rowAt(0), 0), row);
    if (at.isValid()) table->scrollTo(at);
  });
  // The fare table moves the preview but not the stops table, so the two cursors cannot drive each
  // other in a circle.
  connect(triangle_, &FareTrianglePanel::currentStopChanged, preview_, [this](int row) {
    if (!preview_->running()) preview_->showRow(row);
  });
  connect(preview_, &BoardPreview::rowShown, this, [this](int row) {
    rowLabel_->setText(
        row < 0 ? QString()
                : QStringLiteral("%1 行目\n「%2」\n\n区間1から乗ったときの表示です。\n「走らせる」(F5) "
                                 "で停留所を順に進めます。")
                      .arg(row + 1)
                      .arg(document_->row(row).StopName));
  });

  buildActions();
  connect(document_->undoStack(), &QUndoStack::cleanChanged, this, &EditorWindow::updateTitle);
  connect(document_, &RouteDocument::pathsChanged, this, &EditorWindow::updateTitle);
  statusBar()->showMessage(
      QStringLiteral("矢印で移動、入力か F2・Enter で編集、Ctrl+V で表計算ソフトから貼り付け"));
  // Goes straight to the document, past this class's newRoute() and its question about unsaved
  // changes. It comes after the connections, so the slots above are ready for what it signals.
  document_->newRoute(0);
  updateTitle();
  resize(kWantedSize);
}

// The document is a child of the window and outlives its slots: its undo
// stack says it is clean again as it goes, after this window has become a
// plain QWidget.
EditorWindow::~EditorWindow() {
  document_->undoStack()->disconnect(this);
  document_->disconnect(this);
}

// Looks the action up by object name among the window's children and gives null for an unknown
// name. The names set in buildActions() are therefore keys, and renaming one breaks its lookups.
QAction *EditorWindow::action(const QString &name) const { return findChild<QAction *>(name); }

void EditorWindow::buildActions() {
  // Makes the window the action's parent, which both owns it and lets action() find it. Passing {}
  // for the keys leaves the action without a shortcut.
  auto make = [this](const QString &text, const char *name, QKeySequence keys, auto slot) {
    auto *a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) a->setShortcut(keys);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  file->addAction(make(QStringLiteral("新規(&N)"), "newRoute", QKeySequence::New, [this] { newRoute(); }));
  file->addAction(make(QStringLiteral("開く(&O)…"), "open", QKeySequence::Open, [this] { openAsked(); }));
  file->addAction(make(QStringLiteral("保存(&S)"), "save", QKeySequence::Save, [this] { save(); }));
  file->addAction(
      make(QStringLiteral("名前を付けて保存(&A)…"), "saveAs", QKeySequence::SaveAs, [this] { saveAs(); }));
  file->addSeparator();
  file->addAction(make(QStringLiteral("CSV を開く…"), "openCsv", {}, [this] { openCsvAsked(); }));
  file->addAction(make(QStringLiteral("CSV に書き出す…"), "exportCsv", {}, [this] { exportCsvAsked(); }));
  file->addAction(
      make(QStringLiteral("放送用データを開く…"), "openBroadcast", {}, [this] { openBroadcastAsked(); }));
  file->addSeparator();
  file->addAction(make(QStringLiteral("閉じる(&X)"), "quit", QKeySequence::Quit, [this] { close(); }));

  QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
  // Actions made by the undo stack enable and disable themselves as the stack changes, so they
  // need no slot here.
  QAction *undo = document_->undoStack()->createUndoAction(this, QStringLiteral("元に戻す"));
  undo->setObjectName(QStringLiteral("undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction *redo = document_->undoStack()->createRedoAction(this, QStringLiteral("やり直し"));
  redo->setObjectName(QStringLiteral("redo"));
  // Set by hand instead of through QKeySequence::Redo, so that the Ctrl+Y of the keys help holds
  // on each platform.
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  edit->addAction(make(QStringLiteral("下へコピー"), "fillDown", QKeySequence(Qt::CTRL | Qt::Key_D),
                       [this] { triangle_->fillDown(); }));
  edit->addAction(make(QStringLiteral("右へコピー"), "fillRight", QKeySequence(Qt::CTRL | Qt::Key_R),
                       [this] { triangle_->fillRight(); }));
  edit->addAction(make(QStringLiteral("区間制で運賃を入れる…"), "faresByStages", {},
                       [this] { triangle_->faresByStagesAsked(); }));

  QMenu *stopsMenu = menuBar()->addMenu(QStringLiteral("停留所(&T)"));
  stopsMenu->addAction(make(QStringLiteral("追加"), "addStop", QKeySequence(Qt::CTRL | Qt::Key_Return),
                            [this] { stops_->addRow(); }));
  stopsMenu->addAction(make(QStringLiteral("挿入"), "insertStop", QKeySequence(Qt::CTRL | Qt::Key_Insert),
                            [this] { stops_->insertRow(); }));
  stopsMenu->addAction(make(QStringLiteral("削除"), "deleteStop", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            [this] { stops_->deleteRows(); }));
  stopsMenu->addAction(make(QStringLiteral("上へ"), "moveStopUp", QKeySequence(Qt::ALT | Qt::Key_Up),
                            [this] { stops_->moveUp(); }));
  stopsMenu->addAction(make(QStringLiteral("下へ"), "moveStopDown", QKeySequence(Qt::ALT | Qt::Key_Down),
                            [this] { stops_->moveDown(); }));

  QMenu *board = menuBar()->addMenu(QStringLiteral("表示器(&B)"));
  // One action both starts and stops the run, choosing by the preview's state at the moment it is
  // triggered.
  QAction *run = make(QStringLiteral("走らせる"), "run", QKeySequence(Qt::Key_F5), [this] {
    if (preview_->running())
      preview_->stopRun();
    else
      preview_->startRun();
  });
  // The text follows the preview's signal, not the click, so it is also right when something else
  // stops the run, such as openPath().
  connect(preview_, &BoardPreview::runningChanged, run, [run](bool running) {
    run->setText(running ? QStringLiteral("止める") : QStringLiteral("走らせる"));
  });
  board->addAction(run);
  QAction *listen = make(QStringLiteral("試聴"), "listen", QKeySequence(Qt::CTRL | Qt::Key_L),
                         [this] { broadcast_->listen(); });
  board->addAction(listen);

  QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->addAction(make(QStringLiteral("キー操作(&K)"), "keysHelp", QKeySequence::HelpContents, [this] {
    showMessage(keysHelpText(), kTitle, MessageButtons::Ok, MessageIcon::None, this);
  }));

  QToolBar *bar = addToolBar(QStringLiteral("ツールバー"));
  bar->setObjectName(QStringLiteral("toolbar"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The toolbar takes the very actions of the menus, so text, shortcut and enabled state stay the
  // same in both. The lookup by name works only once the menus above have been built.
  bar->addAction(action(QStringLiteral("open")));
  bar->addAction(action(QStringLiteral("save")));
  bar->addSeparator();
  bar->addAction(undo);
  bar->addAction(redo);
  bar->addSeparator();
  bar->addAction(action(QStringLiteral("faresByStages")));
  bar->addSeparator();
  bar->addAction(run);
  bar->addAction(listen);
}

void EditorWindow::updateTitle() {
  const QString path = document_->farePath();
  const QString name = path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
  // Qt shows the [*] as an asterisk only while the window is marked modified, and drops it
  // otherwise. Both arguments go into one arg() call, so a file name that contains "%2" is not
  // taken for a place marker.
  setWindowTitle(QStringLiteral("%1[*] - %2 (dez4-edit)").arg(name, kTitle));
  setWindowModified(document_->isModified());
}

// True means the caller may replace or close the route: either nothing is unsaved or the user said
// yes. Any answer but Yes counts as a refusal.
bool EditorWindow::mayDiscardChanges() {
  if (!document_->isModified()) return true;
  return showMessage(QStringLiteral("保存していない変更があります。変更を捨ててよろしいですか？"), kTitle,
                     MessageButtons::YesNo, MessageIcon::Question, this) == MessageAnswer::Yes;
}

bool EditorWindow::newRoute() {
  if (!mayDiscardChanges()) return false;
  // A run steps through the rows of the current route, so it ends before they are replaced.
  preview_->stopRun();
  document_->newRoute(2);
  stops_->goToCell(0, StopsTableModel::NameColumn);
  return true;
}

// Asks nothing about unsaved changes: the callers do that first, through mayDiscardChanges(). At
// start-up main() calls it directly, when the window holds only the constructor's empty route. A
// name ending in .csv, in either case, goes to the CSV reader and any other name to the fare
// reader.
bool EditorWindow::openPath(const QString &path) {
  preview_->stopRun();
  const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
  const DocumentFileResult result = csv ? document_->openCsv(path) : document_->openFareFile(path);
  if (!result.ok()) {
    showMessage(result.message, kTitle, MessageButtons::Ok, MessageIcon::Error, this);
    return false;
  }
  warnings_->refresh();
  stops_->goToCell(0, StopsTableModel::NameColumn);
  statusBar()->showMessage(QStringLiteral("%1 を開きました（%2 停留所、放送 %3 行）")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(document_->rowCount())
                               .arg(document_->broadcastCount()));
  return true;
}

void EditorWindow::openAsked() {
  // Asked before the file dialog. Cancelling the dialog afterwards still leaves the route
  // untouched, as nothing is dropped until openPath().
  if (!mayDiscardChanges()) return;
  const QString path = chooseFile_(FileChoice::OpenFare, document_->farePath());
  if (!path.isEmpty()) openPath(path);
}

void EditorWindow::openCsvAsked() {
  if (!mayDiscardChanges()) return;
  const QString path = chooseFile_(FileChoice::OpenCsv, QString());
  if (!path.isEmpty()) openPath(path);
}

// A route without a path goes through saveAs(). False covers both a failed write, which has been
// reported, and a cancelled dialog, which is silent.
bool EditorWindow::save() {
  if (document_->farePath().isEmpty()) return saveAs();
  const DocumentFileResult result = document_->saveFareFile(document_->farePath());
  if (!result.ok()) {
    showMessage(result.message, kTitle, MessageButtons::Ok, MessageIcon::Error, this);
    return false;
  }
  statusBar()->showMessage(
      QStringLiteral("%1 に保存しました").arg(QDir::toNativeSeparators(document_->farePath())));
  return true;
}

bool EditorWindow::saveAs() {
  QString path = chooseFile_(FileChoice::SaveFare, document_->farePath());
  if (path.isEmpty()) return false;
  // The dialog may return a bare name: "line7" becomes "line7.hy3", while "LINE7.HY3" stays as it
  // is.
  if (!path.endsWith(QStringLiteral(".hy3"), Qt::CaseInsensitive)) path += QStringLiteral(".hy3");
  const DocumentFileResult result = document_->saveFareFile(path);
  if (!result.ok()) {
    showMessage(result.message, kTitle, MessageButtons::Ok, MessageIcon::Error, this);
    return false;
  }
  statusBar()->showMessage(QStringLiteral("%1 に保存しました").arg(QDir::toNativeSeparators(path)));
  return true;
}

void EditorWindow::exportCsvAsked() {
  const QString path = chooseFile_(FileChoice::SaveCsv, QString());
  if (path.isEmpty()) return;
  const DocumentFileResult result = document_->saveCsv(path);
  if (!result.ok()) showMessage(result.message, kTitle, MessageButtons::Ok, MessageIcon::Error, this);
}

void EditorWindow::openBroadcastAsked() {
  const QString path = chooseFile_(FileChoice::OpenBroadcast, document_->broadcastPath());
  if (path.isEmpty()) return;
  const DocumentFileResult result = document_->openBroadcastFile(path);
  if (!result.ok()) showMessage(result.message, kTitle, MessageButtons::Ok, MessageIcon::Error, this);
}

void EditorWindow::goToWarning(int row, int column) {
  // Warnings name a column of the stored data, which has to be turned into a cell of one of the
  // two tables. Names, column 0 and tickets go to the stops table. The step-sound column goes
  // there only when the fare triangle has no cell for that row and column, so that test must come
  // before the last branch, which sends the rest to the triangle.
  if (column == kNameColumn || column == 0)
    stops_->goToCell(row, StopsTableModel::NameColumn);
  else if (column == kTicketColumn)
    stops_->goToCell(row, StopsTableModel::TicketColumn);
  else if (column == fareStorageColumn(StopsTableModel::kStepSoundDataColumn) &&
           !triangle_->model()->indexOfCell(row, column).isValid())
    stops_->goToCell(row, StopsTableModel::StepSoundColumn);
  else
    triangle_->goToCell(row, column);
}

void EditorWindow::closeEvent(QCloseEvent *event) {
  // The question comes before anything is stopped, so a refusal leaves the window open with its
  // run and speech still going.
  if (!mayDiscardChanges()) {
    event->ignore();
    return;
  }
  preview_->stopRun();
  broadcast_->stopSpeaking();
  event->accept();
}

void EditorWindow::useSimulatorSettings(const QString &path) {
  const QString problem = preview_->applySimulatorSettings(path);
  // Passed on before the early return, so that document and preview agree on the prefix even when
  // part of the settings could not be read.
  document_->setBoardDrawsPrefix(preview_->drawsPrefix());
  if (problem.isEmpty()) return;
  // The problem text may hold several lines; they are joined into one for the status bar. The
  // replacement works on a copy because problem is const.
  const QString text = QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                       QString(problem).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  std::fprintf(stderr, "dez4-edit: %s\n", text.toLocal8Bit().constData());
  statusBar()->showMessage(
      QStringLiteral("表示器の設定ファイルの一部を読めませんでした（そこまでの見え方で表示します）: ") +
      text);
}

void EditorWindow::placeBesideSimulator() {
  const QRect area = availableScreenArea(screen());
  // Without a usable screen area the window keeps the size the constructor gave it.
  if (!area.isValid()) return;
  // The minimum size hint is the least acceptable size, so a gap too narrow for the panels is
  // passed over.
  const QRect place = editorPlacement(area, preview_->simulatorWindows(area), kWantedSize, minimumSizeHint());
  // The frame, where a window manager adds one, is outside the size asked for.
  const QSize frame = frameGeometry().size() - size();
  move(place.topLeft());
  resize(place.size() - frame);
}

}  // namespace dez4
