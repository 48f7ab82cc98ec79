#pragma once
// The main window: menus, tool bar, header band, grid and status bar, wired
// to one FaultDocument. It holds no conversion logic: it gathers the options
// from its menu marks and check box at each call and shows what the core
// returns. Every load goes through LoadFile and every save of the table
// through Save1Click; the field book's text is the FieldBookEditor's, beside
// the grid. The panes beside the grid, the options and the recent files are
// remembered between runs (WindowSettings).

#include <QMainWindow>
#include <memory>
#include <string>

#include "app/UserDialogs.h"
#include "document/FaultDocument.h"
#include "stereonet/Projection.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSettings;
class QSplitter;
class QToolBar;
class QUrl;

namespace kelvane {

class AnalysisPanel;
class FieldBookEditor;
class GridModel;
class HeaderPanel;
class HelpWindow;
class ProblemsDock;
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
  // are kept in `recoveryFolder`, by default in the user's data folder; what
  // the window remembers between runs in the file `settingsFile`, by default
  // the user's settings of Kelvane.
  explicit TFormMain(std::unique_ptr<UserDialogs> dialogs = nullptr, const QString& recoveryFolder = {},
                     const QString& settingsFile = {});
  ~TFormMain() override;

  // The one load sequence behind Open, the first tool button, a drop, Reload
  // and the command line; `path` is the file name's bytes as the system has
  // them. The file is read and converted off the window's thread, which
  // meanwhile paints and runs its timers but takes no input, so the load
  // still ends before this returns.
  void LoadFile(const std::string& path);
  // The same for a name chosen in a dialog, and for a name written in the code.
  void LoadFile(const QString& path);
  void LoadFile(const char* path) { LoadFile(std::string(path)); }
  // A load runs.
  bool Loading() const { return loading_; }
  // The one save command behind Save and the second tool button.
  void Save1Click();
  // The options as the menu marks and the check box show them now.
  Options CurrentOptions() const;
  // Writes the stereonet as shown, by the chosen name's extension.
  void ExportStereonetClick();
  // Writes the records in the exchange format of the chosen name's extension
  // and says how many were written and which were left out.
  void ExportDataClick();
  // Selects record `recordNumber`'s row in the grid and scrolls to it; the
  // views that follow the grid's selection highlight it, and the source view
  // shows its line.
  void SelectRecord(int recordNumber);
  // A problem chosen in the Problems view: its record and its line and column.
  void ShowProblem(const Problem& problem);
  // F6 and Shift+F6: the keyboard goes to the next or the previous pane shown.
  void FocusNextPane(bool forward);

  const FaultDocument& Document() const { return document_; }
  GridModel* Model() const { return model_; }
  ResultGridView* GridView() const { return StringGrid1; }
  StatusPanels* Status() const { return status_; }
  HeaderPanel* Header() const { return Panel_base; }
  TFormAbout* About() const { return FormAbout; }
  HelpWindow* Help() const { return help_; }
  QToolBar* ToolBar() const { return ToolBar1; }
  // The area below the header band; further views of the data go beside the grid.
  QSplitter* CentralArea() const { return centralArea_; }
  StereonetView* Stereonet() const { return stereonet_; }
  FieldBookEditor* Editor() const { return editor_; }
  ProblemsDock* ProblemsView() const { return problemsDock_; }
  AnalysisPanel* AnalysisView() const { return analysis_; }
  // The status bar's count of errors and warnings.
  QString ProblemCountText() const;
  // The files of File › Open Recent, the last opened first.
  QStringList RecentFiles() const;

  QAction* Open1;
  QAction* Save1;
  QAction* Exit1;
  QAction* Integer1;
  QAction* Float1;
  QAction* OptionDD;
  QAction* OptionRHR;
  QAction* OptionLHR;
  QAction* OptionAbout;

  // The items we added to the menus and the tool bar; the field book's are the editor's.
  QAction* ExportDataAction() const { return exportDataAction_; }
  QAction* ExportStereonetAction() const { return exportStereonetAction_; }
  QAction* ViewStereonetAction() const { return viewStereonetAction_; }
  QAction* ViewAnalysisAction() const { return viewAnalysisAction_; }
  QAction* EqualAreaAction() const { return equalAreaAction_; }
  QAction* EqualAngleAction() const { return equalAngleAction_; }
  QAction* NetAction() const { return netAction_; }
  QAction* ViewProblemsAction() const { return viewProblemsAction_; }
  QAction* MisfitLimitAction() const { return misfitLimitAction_; }
  QAction* CopyAction() const { return copyAction_; }
  QAction* SelectAllAction() const { return selectAllAction_; }
  QAction* HelpAction() const { return helpAction_; }
  QMenu* RecentMenu() const { return recentMenu_; }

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
  void CreateProblemsView();
  void ConnectPanes();

  void Open1Click();
  void Exit1Click();
  void OptionAboutClick();
  // The five option items: their group has moved the mark; show the records again.
  void OptionClick();
  void FilesDropped(const QList<QUrl>& urls);
  // The View menu's projection and net marks apply to the stereonet at once.
  void StereonetSettingsClick();
  void GridSelectionChanged();
  void MisfitLimitClick();
  void CopyClick();
  void SelectAllClick();
  void ProjectionToggled();
  // What the window shows of the document after its records or problems changed.
  void ShowDocument();
  void ShowProblemCounts();
  void ShowProblemsView();
  // A conversion of the field book's text, handed over by the editor.
  void ApplyConversion(const std::shared_ptr<ConvertedText>& result);
  void UpdateTitle();
  void UpdateEditMenu();
  // The grid's columns and the band's captions over them, for the records shown.
  void FitGrid();
  void KeepOnScreen();
  // A pane beside the grid was shown or hidden: the panes share the width again.
  void ArrangePanes();
  // The window's first size: two thirds of the screen, centred, and the Problems view's height.
  void FirstPlacement();
  void RestoreSettings();
  void SaveSettings() const;
  // The widths the person gave the panes shown, for the next time they open.
  void RememberPaneWidths() const;
  void AddRecentFile(const std::string& path);
  void ShowRecentFiles();

  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<UserDialogs> dialogs_;
  FaultDocument document_;
  GridModel* model_;
  FieldBookEditor* editor_;
  QToolBar* ToolBar1;
  HeaderPanel* Panel_base;
  QSplitter* centralArea_;
  ResultGridView* StringGrid1;
  StereonetView* stereonet_;
  AnalysisPanel* analysis_;
  QWidget* analysisPane_;  // the analysis in a scroll area
  StatusPanels* status_;
  QLabel* problemCounts_;
  QLabel* importStatus_;   // the layout an import read and what became of its rows
  QString importSummary_;  // the same for the title, with how the file was read
  TFormAbout* FormAbout;
  HelpWindow* help_;
  ProblemsDock* problemsDock_;
  QMenu* Edit1;
  QMenu* recentMenu_;
  double misfitLimit_ = 10;
  bool loading_ = false;
  bool closeAfterLoad_ = false;  // the window was closed while a load ran
  bool sourceLast_ = false;      // of the grid and the source view, the source view had the keyboard last
  bool problemsPlaced_ = false;  // the Problems view has had its first height
  QAction* exportDataAction_;
  QAction* exportStereonetAction_;
  QAction* viewStereonetAction_;
  QAction* viewAnalysisAction_;
  QAction* equalAreaAction_;
  QAction* equalAngleAction_;
  QAction* netAction_;
  QAction* viewProblemsAction_;
  QAction* misfitLimitAction_;
  QAction* copyAction_;
  QAction* selectAllAction_;
  QAction* helpAction_;
  QAction* nextPaneAction_;
  QAction* previousPaneAction_;
};

}  // namespace kelvane
