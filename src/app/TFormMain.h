#pragma once
// The main window: menus, tool bar, header band, grid and status bar, wired
// to one FaultDocument. It holds no conversion logic: it gathers the options
// from its menu marks and check box at each call and shows what the core
// returns. Every load goes through LoadFile, every save through Save1Click.

#include <QMainWindow>
#include <memory>
#include <string>

#include "app/UserDialogs.h"
#include "document/FaultDocument.h"
#include "stereonet/Projection.h"

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QToolBar;
class QUrl;

namespace kelvane {

class AnalysisPanel;
class GridModel;
class HeaderPanel;
class ResultGridView;
class StatusPanels;
class StereonetView;
class TFormAbout;

class TFormMain : public QMainWindow {
  Q_OBJECT
 public:
  // Without `dialogs` the window asks through the Qt dialogs.
  explicit TFormMain(std::unique_ptr<UserDialogs> dialogs = nullptr);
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
  void ExportStereonet1Click();
  // Writes the records in the exchange format of the chosen name's extension
  // and says how many were written and left out.
  void ExportData1Click();
  // Selects record `recordNumber`'s row in the grid and scrolls to it; the
  // views that follow the grid's selection highlight it.
  void SelectRecord(int recordNumber);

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
  AnalysisPanel* Analysis() const { return analysis_; }

  QAction* Open1;
  QAction* Save1;
  QAction* Exit1;
  QAction* Integer1;
  QAction* Float1;
  QAction* OptionDD;
  QAction* OptionRHR;
  QAction* OptionLHR;
  QAction* OptionAbout;
  QAction* ExportData1;
  QAction* ExportStereonet1;
  QAction* ViewStereonet1;
  QAction* ViewAnalysis1;
  QAction* EqualArea1;
  QAction* EqualAngle1;
  QAction* Net1;

 signals:
  // The document's records are new: the views beside the grid follow.
  void DocumentChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateCentralArea();
  void CreateStatusBar();

  void Open1Click();
  void Exit1Click();
  void OptionAboutClick();
  // The five option items: their group has moved the mark; show the records again.
  void OptionClick();
  void FilesDropped(const QList<QUrl>& urls);
  // The View menu's projection and net marks apply to the stereonet at once.
  void StereonetSettingsClick();
  void GridSelectionChanged();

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
  TFormAbout* FormAbout;
};

}  // namespace kelvane
