// The main window's parts and how they are wired: its items, menus and
// tool bar, the header band over the grid with the views beside it, the
// Problems dock and the status bar. What the commands do is TFormMain.cpp's.

#include <QActionGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/AnalysisPanel.h"
#include "app/ByteText.h"
#include "app/FieldBookEditor.h"
#include "app/GridModel.h"
#include "app/HeaderPanel.h"
#include "app/HelpWindow.h"
#include "app/Icons.h"
#include "app/MenuItems.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "app/StatusPanels.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"

namespace kelvane {

// Builds the main window's widgets and joins them by signals, one step per method. The actions
// come first, because the menus, the tool bar, the Problems dock and the panes take the same
// QAction objects, so a check mark or a disabled state shows wherever the action appears. The
// central area must stand before the Problems view and the panes are connected, since both use the
// grid or the splitter. Choices run from an action to a member slot; a record chosen in a side
// view goes to the grid's selection, and new records reach those views through DocumentChanged.
void TFormMain::CreateActions() {
  Open1 = MenuItem(this, "Open1", " &Open", QKeySequence::Open);
  Save1 = MenuItem(this, "Save1", " &Save", QKeySequence::Save);
  Exit1 = MenuItem(this, "Exit1", "E&xit", QKeySequence::Quit);
  Open1->setIcon(IconOf(Picture::Open));
  Save1->setIcon(IconOf(Picture::Save));
  Exit1->setIcon(IconOf(Picture::Exit));
  Save1->setStatusTip("Save the table of results (the field book itself: Save Field Book, Ctrl+Shift+S)");
  connect(Open1, &QAction::triggered, this, &TFormMain::Open1Click);
  connect(Save1, &QAction::triggered, this, &TFormMain::Save1Click);
  connect(Exit1, &QAction::triggered, this, &TFormMain::Exit1Click);

  // A QActionGroup is exclusive by default, so one mark per group stays set. Each group starts
  // with one item checked, here Float and below Dip Direction, so there is a choice to read before
  // anyone opens the menu.
  auto* precision = new QActionGroup(this);
  Integer1 = CheckItem(precision, "Integer1", "&Integer", false);
  Float1 = CheckItem(precision, "Float1", "&Float", true);
  auto* convention = new QActionGroup(this);
  OptionDD = CheckItem(convention, "OptionDD", "&Dip Direction", true);
  OptionRHR = CheckItem(convention, "OptionRHR", "&Right-Hand Rule", false);
  OptionLHR = CheckItem(convention, "OptionLHR", "&Left-Hand Rule", false);
  OptionDD->setIcon(IconOf(Picture::DipDirection));
  OptionRHR->setIcon(IconOf(Picture::RightHandRule));
  OptionLHR->setIcon(IconOf(Picture::LeftHandRule));
  // The exports' strike has the dip on its right (dip direction - 90); these say what the grid shows.
  OptionDD->setStatusTip("Show the dip direction of each plane");
  // By these tips a plane dipping toward 120 is shown as 120, 210 or 30 under the three
  // conventions, while the exports write 30.
  OptionRHR->setStatusTip("Show dip direction + 90 (the exports' strike is dip direction - 90)");
  OptionLHR->setStatusTip("Show dip direction - 90, the strike with the dip on its right, as the exports write it");
  // Connected to triggered, not toggled: moving a mark toggles two actions, the old and the new,
  // but triggers only the chosen one, so OptionClick runs once per choice.
  for (QAction* option : {Integer1, Float1, OptionDD, OptionRHR, OptionLHR})
    connect(option, &QAction::triggered, this, &TFormMain::OptionClick);
  OptionAbout = MenuItem(this, "OptionAbout", "&About");
  connect(OptionAbout, &QAction::triggered, this, &TFormMain::OptionAboutClick);
  helpAction_ = MenuItem(this, "Help", "Kelvane &Help", QKeySequence::HelpContents);
  // The lambda reads help_ when the item is chosen, so the help window may be created after this
  // method has run.
  connect(helpAction_, &QAction::triggered, this, [this] { help_->ShowFor(this); });

  exportDataAction_ = MenuItem(this, "ExportData", "Export &Data...");
  exportDataAction_->setStatusTip("Write the records for another program: CSV, Excel, TectonicsFP, SG2PS, SATSI, "
                                  "Michael's inversion or strike, dip, rake");
  connect(exportDataAction_, &QAction::triggered, this, &TFormMain::ExportDataClick);
  exportStereonetAction_ = MenuItem(this, "ExportStereonet", "Export S&tereonet...");
  connect(exportStereonetAction_, &QAction::triggered, this, &TFormMain::ExportStereonetClick);
  // Starts unchecked to match the pane, which CreateCentralArea hides. Mark and pane are kept
  // together only by change signals, so they must agree at the start.
  viewStereonetAction_ = CheckItem(this, "ViewStereonet", "&Stereonet", false);
  viewStereonetAction_->setIcon(IconOf(Picture::Stereonet));
  viewStereonetAction_->setIconVisibleInMenu(false);  // the menu shows its check mark; the tool bar its picture
  viewAnalysisAction_ = CheckItem(this, "ViewAnalysis", "&Analysis", false);
  auto* projection = new QActionGroup(this);
  equalAreaAction_ = CheckItem(projection, "EqualArea", "&Equal-Area (Schmidt)", true);
  equalAngleAction_ = CheckItem(projection, "EqualAngle", "Equal-An&gle (Wulff)", false);
  netAction_ = CheckItem(this, "Net", "10° &Net", true);
  // The picture's settings apply at once; what it shows of the records follows the next load.
  connect(netAction_, &QAction::toggled, this, &TFormMain::StereonetSettingsClick);
  // The group's triggered fires once per choice, where toggled would fire for both items. Unlike
  // the net's toggled above, it stays silent when code calls setChecked, so code that sets a
  // projection mark must apply it to the stereonet itself.
  connect(projection, &QActionGroup::triggered, this, &TFormMain::StereonetSettingsClick);
  viewProblemsAction_ = CheckItem(this, "ViewProblems", "&Problems", false);
  nextPaneAction_ = MenuItem(this, "NextPane", "Ne&xt Pane", QKeySequence(Qt::Key_F6));
  previousPaneAction_ = MenuItem(this, "PreviousPane", "Pre&vious Pane", QKeySequence(Qt::SHIFT | Qt::Key_F6));
  connect(nextPaneAction_, &QAction::triggered, this, [this] { FocusNextPane(true); });
  connect(previousPaneAction_, &QAction::triggered, this, [this] { FocusNextPane(false); });
  misfitLimitAction_ = MenuItem(this, "MisfitLimit", "&Misfit Limit...");
  connect(misfitLimitAction_, &QAction::triggered, this, &TFormMain::MisfitLimitClick);
  // Qt triggers neither of two enabled actions that share a shortcut in one window, so the Copy
  // and Select All keys should belong to these two alone.
  copyAction_ = MenuItem(this, "Copy", "&Copy", QKeySequence::Copy);
  selectAllAction_ = MenuItem(this, "SelectAll", "Select &All", QKeySequence::SelectAll);
  connect(copyAction_, &QAction::triggered, this, &TFormMain::CopyClick);
  connect(selectAllAction_, &QAction::triggered, this, &TFormMain::SelectAllClick);
}

// Needs editor_ and the finished actions, because it puts both into the menus. The menu bar owns
// the menus; only the two used beyond this method are kept as members.
void TFormMain::CreateMenus() {
  QMenu* File1 = menuBar()->addMenu("&File");
  File1->addAction(editor_->NewAction());
  File1->addAction(Open1);
  recentMenu_ = File1->addMenu("Open Rec&ent");
  recentMenu_->setObjectName("OpenRecent");
  // ShowRecentFiles runs each time the submenu is about to open, so the entries can follow the
  // list as it stands then.
  connect(recentMenu_, &QMenu::aboutToShow, this, &TFormMain::ShowRecentFiles);
  File1->addAction(Save1);
  File1->addAction(exportDataAction_);
  File1->addAction(exportStereonetAction_);
  File1->addSeparator();
  File1->addActions({editor_->SaveFieldBookAction(), editor_->SaveFieldBookAsAction(), editor_->ReloadAction()});
  File1->addSeparator();
  File1->addAction(Exit1);

  Edit1 = menuBar()->addMenu("&Edit");
  Edit1->addActions({editor_->UndoAction(), editor_->RedoAction()});
  Edit1->addSeparator();
  // Cut and Paste are the editor's own actions, while Copy and Select All are the window's,
  // handled by CopyClick and SelectAllClick.
  Edit1->addActions({editor_->CutAction(), copyAction_, editor_->PasteAction(), selectAllAction_});
  Edit1->addSeparator();
  Edit1->addAction(editor_->FindAction());

  QMenu* view = menuBar()->addMenu("&View");
  view->addAction(viewStereonetAction_);
  view->addAction(viewAnalysisAction_);
  view->addActions({editor_->ViewSourceAction(), viewProblemsAction_});
  view->addSeparator();
  view->addActions({equalAreaAction_, equalAngleAction_});
  view->addSeparator();
  view->addAction(netAction_);
  view->addSeparator();
  view->addActions({nextPaneAction_, previousPaneAction_});

  QMenu* OptionDigit = menuBar()->addMenu("&Option");
  QMenu* OptionPrec = OptionDigit->addMenu("Integer &or Float");
  OptionPrec->addActions({Integer1, Float1});
  QMenu* OptionFO = OptionDigit->addMenu("&Fault Orientation");
  OptionFO->addActions({OptionDD, OptionRHR, OptionLHR});
  OptionDigit->addAction(misfitLimitAction_);

  QMenu* Help2 = menuBar()->addMenu("&Help");
  Help2->addAction(helpAction_);
  Help2->addAction(OptionAbout);
}

void TFormMain::CreateToolBar() {
  ToolBar1 = addToolBar("ToolBar1");
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize({16, 16});
  ToolBar1->setFixedHeight(29);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->addAction(Open1);
  ToolBar1->addAction(Save1);
  // This is the View menu's own checkable action, so the button looks pressed while the stereonet
  // is marked as shown, and either place switches it.
  ToolBar1->addAction(viewStereonetAction_);
}

// Needs model_, editor_ and a non-null dialogs_, which is dereferenced for the analysis. The
// column holds the band, the editor's bar and then the splitter, which alone stretches and so
// takes the spare height.
void TFormMain::CreateCentralArea() {
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Panel_base = new HeaderPanel(client);
  column->addWidget(Panel_base);
  // The bar sits in the column, not inside editor_, so hiding the editor pane does not hide it.
  column->addWidget(editor_->ChangedBar());

  centralArea_ = new QSplitter(Qt::Horizontal, client);
  centralArea_->setObjectName("CentralArea");
  // Otherwise a pane could be dragged to zero width and vanish while its View mark stayed set.
  centralArea_->setChildrenCollapsible(false);
  StringGrid1 = new ResultGridView(centralArea_);
  StringGrid1->setObjectName("StringGrid1");
  // setModel gives the view a new selection model, so it must come before the connections to
  // selectionModel() here and in CreateProblemsView. A later setModel would leave those connected
  // to the old one.
  StringGrid1->setModel(model_);
  StringGrid1->SetHint("Open a field book with Ctrl+O, or drop one here.");
  centralArea_->addWidget(StringGrid1);
  stereonet_ = new StereonetView(document_, centralArea_);
  stereonet_->hide();
  centralArea_->addWidget(stereonet_);
  // The analysis scrolls where the window is short, rather than making the window taller than the screen.
  auto* scrolling = new QScrollArea(centralArea_);
  scrolling->setObjectName("AnalysisPane");
  scrolling->setFrameShape(QFrame::NoFrame);
  scrolling->setWidgetResizable(true);
  analysis_ = new AnalysisPanel(document_, *dialogs_);
  scrolling->setWidget(analysis_);
  // The scroll area, not the panel inside it, is what gets shown and hidden; hiding the panel
  // alone would leave an empty pane in the splitter.
  analysisPane_ = scrolling;
  analysisPane_->hide();
  centralArea_->addWidget(analysisPane_);
  editor_->hide();
  centralArea_->addWidget(editor_);
  // Index 0 is the grid, the first widget added. The other panes keep a stretch of 0, so a wider
  // window gives its extra width to the grid; adding a pane before it would shift the index.
  centralArea_->setStretchFactor(0, 1);
  // No pane narrower than it can be used (the grid keeps room for its tokens and angles), and all four
  // side by side still fit a screen of 960 pixels.
  StringGrid1->setMinimumWidth(240);
  // With the grid's 240 the four minimums make 240 + 160 + 280 + 200 = 880, leaving 80 of the 960
  // pixels for splitter handles and the window frame.
  stereonet_->setMinimumWidth(160);
  analysisPane_->setMinimumWidth(280);
  editor_->setMinimumWidth(200);
  column->addWidget(centralArea_, 1);
  setCentralWidget(client);

  connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TFormMain::GridSelectionChanged);
  // A reset clears the selection without telling.
  connect(model_, &QAbstractItemModel::modelReset, this, &TFormMain::GridSelectionChanged);
  // Scrolling sideways moves the columns under the band, so the captions have to be fitted again
  // at each step.
  connect(StringGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TFormMain::FitGrid);
  // The stereonet and the analysis both choose a record through SelectRecord, so the grid's
  // selection stays the single place that says which record is current.
  connect(stereonet_, &StereonetView::RecordClicked, this, &TFormMain::SelectRecord);
  connect(this, &TFormMain::DocumentChanged, stereonet_, &StereonetView::DocumentChanged);
  connect(analysis_, &AnalysisPanel::RecordChosen, this, &TFormMain::SelectRecord);
  connect(this, &TFormMain::DocumentChanged, analysis_, &AnalysisPanel::DocumentChanged);
  QCheckBox* projectionBox = Panel_base->ProjectionCheckBox();
  projectionBox->setToolTip("Project trend/plunge striae onto their fault plane. Applies at the next load (F5).");
  connect(projectionBox, &QCheckBox::toggled, this, &TFormMain::ProjectionToggled);
}

void TFormMain::CreateStatusBar() {
  auto* StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(19);
  StatusBar1->setContentsMargins(0, 0, 0, 0);
  status_ = new StatusPanels(StatusBar1);
  // An ordinary widget, so a temporary message such as a status tip covers it for a while. The two
  // labels added as permanent stay visible beside it, the problem counts rightmost.
  StatusBar1->addWidget(status_, 1);
  importStatus_ = new QLabel(StatusBar1);
  importStatus_->setObjectName("ImportStatus");
  StatusBar1->addPermanentWidget(importStatus_);
  problemCounts_ = new QLabel(StatusBar1);
  problemCounts_->setObjectName("ProblemCounts");
  StatusBar1->addPermanentWidget(problemCounts_);
  setStatusBar(StatusBar1);
}

// Runs after CreateActions and CreateCentralArea, since it uses viewProblemsAction_ and the grid's
// selection model.
void TFormMain::CreateProblemsView() {
  problemsDock_ = new ProblemsDock(this);
  addDockWidget(Qt::BottomDockWidgetArea, problemsDock_);
  problemsDock_->hide();
  connect(viewProblemsAction_, &QAction::toggled, problemsDock_, &QWidget::setVisible);
  // Asks isHidden instead of using the signal's value, which is also false when the dock is merely
  // covered by another tab. Setting a mark to the value it already has emits nothing, so the two
  // connections cannot chase each other.
  connect(problemsDock_, &QDockWidget::visibilityChanged, this, [this](bool) {
    viewProblemsAction_->setChecked(!problemsDock_->isHidden());  // closed by its own button, or not
  });
  // Opened the first time, it takes a quarter of the height; then what the person gives it.
  connect(viewProblemsAction_, &QAction::toggled, this, [this](bool on) {
    if (!on || problemsPlaced_) return;
    problemsPlaced_ = true;
    // A window 800 high gives the dock 200; one 400 high would give 100, so the floor of 120
    // applies. Slots run in the order they were connected, so the dock has already been made
    // visible when this resizes it.
    resizeDocks({problemsDock_}, {std::max(120, height() / 4)}, Qt::Vertical);
  });
  connect(problemsDock_, &ProblemsDock::ProblemChosen, this, &TFormMain::ShowProblem);

  connect(editor_, &FieldBookEditor::Converted, this, &TFormMain::ApplyConversion);
  connect(editor_, &FieldBookEditor::TitleChanged, this, &TFormMain::UpdateTitle);
  connect(editor_, &FieldBookEditor::EditStateChanged, this, &TFormMain::UpdateEditMenu);
  // The Edit menu depends on the grid's selection as well as on the editor's state, so both
  // signals lead to UpdateEditMenu.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFormMain::UpdateEditMenu);
}

// A pane shown or hidden from the View menu: the panes share the width
// again, and a pane the person chose takes the keyboard.
void TFormMain::ConnectPanes() {
  const std::pair<QAction*, QWidget*> panes[] = {
      {viewStereonetAction_, stereonet_},
      {viewAnalysisAction_, analysisPane_},
      {editor_->ViewSourceAction(), editor_},
  };
  for (const auto& [action, pane] : panes) {
    // For the editor this loop wires only the sharing of the width, not its showing and hiding.
    if (pane != editor_) connect(action, &QAction::toggled, pane, &QWidget::setVisible);
    // Connected after setVisible, so for the stereonet and the analysis ArrangePanes already finds
    // the pane's new state.
    connect(action, &QAction::toggled, this, &TFormMain::ArrangePanes);
  }
  // splitterMoved comes from moving a handle, not from setSizes, so widths set by code are not
  // recorded as the person's.
  connect(centralArea_, &QSplitter::splitterMoved, this, &TFormMain::RememberPaneWidths);
  // Qt emits toggled before triggered, so the pane is already visible when it is given the focus.
  // A mark set by setChecked emits no triggered and leaves the keyboard where it was.
  connect(viewStereonetAction_, &QAction::triggered, this, [this](bool on) {
    if (on) stereonet_->setFocus();
  });
  connect(viewAnalysisAction_, &QAction::triggered, this, [this](bool on) {
    if (on) analysis_->Table()->setFocus();
  });
  // The dock lies outside the splitter and takes no part in sharing the width, but choosing it
  // moves the keyboard in the same way.
  connect(viewProblemsAction_, &QAction::triggered, this, [this](bool on) {
    if (on) problemsDock_->View()->setFocus();
  });
}

}  // namespace kelvane
