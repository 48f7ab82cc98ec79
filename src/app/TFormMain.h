#pragma once
// The main window: menus, tool bar, header band, grid and status bar, wired
// to one FaultDocument. It holds no conversion logic: it gathers the options
// from its menu marks and check box at each call and shows what the core
// returns. Every load goes through LoadFile, every save of the table through
// Save1Click, every save of the field book's text through SaveFieldBookTo.

#include <QMainWindow>
#include <memory>
#include <string>

#include "app/FieldBookSession.h"
#include "app/UserDialogs.h"
#include "document/FaultDocument.h"
#include "stereonet/Projection.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QUrl;

namespace kelvane {

class AnalysisPanel;
class GridModel;
class HeaderPanel;
class LiveConversion;
class ProblemsDock;
class SourceEditor;
struct ConvertedText;
struct Problem;
class ResultGridView;
class StatusPanels;
class StereonetView;
class TFormAbout;

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  // Without `dialogs` the window asks through the Qt dialogs. Unsaved edits
  // are kept in `recoveryFolder`, by default in the user's data folder.
  explicit TFormMain(std::unique_ptr<UserDialogs> dialogs = nullptr, const QString& recoveryFolder = {});
  ~TFormMain() override;

  // The one load sequence behind Open, the first tool button, a drop and the
  // command line; `path` is the file name's bytes as the system has them.
  void LoadFile(const std::string& path);
  // The same for a name chosen in a dialog, and for a name written in the code.
  void LoadFile(const QString& path);
  void LoadFile(const char* path) { LoadFile(std::string(path)); }
  // The one save command behind Save and the second tool button.
  void Save1Click();
  // The options as the menu marks and the check box show them now.
  Options CurrentOptions() const;
  // Writes the stereonet as shown, by the chosen name's extension.
  void ExportStereonetClick();
  // Writes the records in the exchange format of the chosen name's extension
  // and says how many were written and left out.
  void ExportDataClick();
  // Selects record `recordNumber`'s row in the grid and scrolls to it; the
  // views that follow the grid's selection highlight it.
  void SelectRecord(int recordNumber);
  // Writes the field book's text to `path`, replacing a file atomically. False after an error box.
  bool SaveFieldBookTo(const QString& path);
  // At start: offers the unsaved edits a crash left behind.
  void OfferRecovery();
  // A problem chosen in the Problems view: its record and its line.
  void ShowProblem(const Problem& problem);
  // Whether unsaved edits may go: saved or discarded at the person's word. False to cancel.
  bool ConfirmUnsavedEdits();
  // An edit waits for its conversion, or one runs.
  bool ConversionPending() const;

  const FaultDocument& Document() const { return document_; }
  GridModel* Model() const { return model_; }
  ResultGridView* GridView() const { return StringGrid1; }
  StatusPanels* Status() const { return status_; }
  HeaderPanel* Header() const { return Panel_base; }
  TFormAbout* About() const { return FormAbout; }
  QToolBar* ToolBar() const { return ToolBar1; }
  // The area below the header band; further views of the data go beside the grid.
  QSplitter* CentralArea() const { return centralArea_; }
  StereonetView* Stereonet() const { return stereonet_; }
  SourceEditor* Source() const { return source_; }
  ProblemsDock* ProblemsView() const { return problemsDock_; }
  const FieldBookSession& Book() const { return book_; }
  // The status bar's count of errors and warnings.
  QString ProblemCountText() const;
  AnalysisPanel* AnalysisView() const { return analysis_; }

  QAction* Open1;
  QAction* Save1;
  QAction* Exit1;
  QAction* Integer1;
  QAction* Float1;
  QAction* OptionDD;
  QAction* OptionRHR;
  QAction* OptionLHR;
  QAction* OptionAbout;

  // The items we added to the menus and the tool bar.
  QAction* ExportDataAction() const { return exportDataAction_; }
  QAction* ExportStereonetAction() const { return exportStereonetAction_; }
  QAction* ViewStereonetAction() const { return viewStereonetAction_; }
  QAction* ViewAnalysisAction() const { return viewAnalysisAction_; }
  QAction* EqualAreaAction() const { return equalAreaAction_; }
  QAction* EqualAngleAction() const { return equalAngleAction_; }
  QAction* NetAction() const { return netAction_; }
  QAction* NewAction() const { return newAction_; }
  QAction* SaveFieldBookAction() const { return saveFieldBookAction_; }
  QAction* SaveFieldBookAsAction() const { return saveFieldBookAsAction_; }
  QAction* ReloadAction() const { return reloadAction_; }
  QAction* ViewSourceAction() const { return viewSourceAction_; }
  QAction* ViewProblemsAction() const { return viewProblemsAction_; }
  QAction* MisfitLimitAction() const { return misfitLimitAction_; }
  QAction* UndoAction() const { return undoAction_; }
  QAction* RedoAction() const { return redoAction_; }
  QAction* CutAction() const { return cutAction_; }
  QAction* CopyAction() const { return copyAction_; }
  QAction* PasteAction() const { return pasteAction_; }
  QAction* SelectAllAction() const { return selectAllAction_; }
  QAction* FindAction() const { return findAction_; }

 signals:
  // The document's records are new: the views beside the grid follow.
  void DocumentChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateCentralArea();
  void CreateStatusBar();
  void CreateFieldBookViews();

  void Open1Click();
  void Exit1Click();
  void OptionAboutClick();
  // The five option items: their group has moved the mark; show the records again.
  void OptionClick();
  void FilesDropped(const QList<QUrl>& urls);
  // The View menu's projection and net marks apply to the stereonet at once.
  void StereonetSettingsClick();
  void GridSelectionChanged();
  void NewClick();
  // Save Field Book (As...): false when cancelled or failed.
  bool SaveFieldBook();
  bool SaveFieldBookAs();
  void ReloadClick();
  void MisfitLimitClick();
  void CopyClick();
  void FindClick();
  // The source view shown or hidden: filled with the book's text when first shown after a load.
  void ShowSource(bool visible);
  void FillSource();
  // What the window shows of the document after its records or problems changed.
  void ShowDocument();
  void ShowProblemCounts();
  void ShowProblemsView();
  void ApplyConversion(const std::shared_ptr<ConvertedText>& result);
  void UpdateTitle();
  void UpdateEditMenu();
  // The source view's text, or the book's text as opened while the view was never filled.
  QString FieldBookText() const;

  std::unique_ptr<UserDialogs> dialogs_;
  FaultDocument document_;
  GridModel* model_;
  QToolBar* ToolBar1;
  HeaderPanel* Panel_base;
  QSplitter* centralArea_;
  ResultGridView* StringGrid1;
  StereonetView* stereonet_;
  AnalysisPanel* analysis_;
  StatusPanels* status_;
  QLabel* problemCounts_;
  TFormAbout* FormAbout;
  FieldBookSession book_;
  QWidget* sourcePane_;
  QLabel* sourceReason_;
  SourceEditor* source_;
  bool sourceStale_ = false;  // a load came while the source view was hidden
  ProblemsDock* problemsDock_;
  LiveConversion* live_;
  QMenu* Edit1;
  QAction* exportDataAction_;
  QAction* exportStereonetAction_;
  QAction* viewStereonetAction_;
  QAction* viewAnalysisAction_;
  QAction* equalAreaAction_;
  QAction* equalAngleAction_;
  QAction* netAction_;
  QAction* newAction_;
  QAction* saveFieldBookAction_;
  QAction* saveFieldBookAsAction_;
  QAction* reloadAction_;
  QAction* viewSourceAction_;
  QAction* viewProblemsAction_;
  QAction* misfitLimitAction_;
  QAction* undoAction_;
  QAction* redoAction_;
  QAction* cutAction_;
  QAction* copyAction_;
  QAction* pasteAction_;
  QAction* selectAllAction_;
  QAction* findAction_;
  double misfitLimit_ = 10;
};

}  // namespace kelvane
