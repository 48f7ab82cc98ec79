#pragma once
// The main window: menus, tool bar, header band, grid and status bar, wired
// to one FaultDocument. It holds no conversion logic: it gathers the options
// from its menu marks and check box at each call and shows what the core
// returns. Every load goes through LoadFile and every save of the table
// through Save1Click; the field book's text is the FieldBookEditor's, beside
// the grid.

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
class QSplitter;
class QToolBar;
class QUrl;

namespace kelvane {

class AnalysisPanel;
class FieldBookEditor;
class GridModel;
class HeaderPanel;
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
  // are kept in `recoveryFolder`, by default in the user's data folder.
  explicit TFormMain(std::unique_ptr<UserDialogs> dialogs = nullptr, const QString& recoveryFolder = {});
  ~TFormMain() override;

  // The one load sequence behind Open, the first tool button, a drop, Reload
  // and the command line; `path` is the file name's bytes as the system has them.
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
  // A problem chosen in the Problems view: its record and its line.
  void ShowProblem(const Problem& problem);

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
  FieldBookEditor* Editor() const { return editor_; }
  ProblemsDock* ProblemsView() const { return problemsDock_; }
  AnalysisPanel* AnalysisView() const { return analysis_; }
  // The status bar's count of errors and warnings.
  QString ProblemCountText() const;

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
  // What the window shows of the document after its records or problems changed.
  void ShowDocument();
  void ShowProblemCounts();
  void ShowProblemsView();
  // A conversion of the field book's text, handed over by the editor.
  void ApplyConversion(const std::shared_ptr<ConvertedText>& result);
  void UpdateTitle();
  void UpdateEditMenu();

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
  StatusPanels* status_;
  QLabel* problemCounts_;
  QLabel* importStatus_;   // the layout an import read and what became of its rows
  QString importSummary_;  // the same for the title, with how the file was read
  TFormAbout* FormAbout;
  ProblemsDock* problemsDock_;
  QMenu* Edit1;
  double misfitLimit_ = 10;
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
};

}  // namespace kelvane
