// What the main window remembers between runs (its place and size, the
// panes open beside the grid and their widths, the options, the analysis's
// settings, the recent files) and how the panes share the window's width.

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>

#include "app/AnalysisPanel.h"
#include "app/ByteText.h"
#include "app/FieldBookEditor.h"
#include "app/HeaderPanel.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"
#include "files/FileStamp.h"

namespace kelvane {

namespace {

// AddRecentFile cuts the list to this length. At ten, each entry of ShowRecentFiles gets a digit
// of its own; an eleventh would repeat 1.
constexpr int RecentFileCount = 10;

// The panes beside the grid, in the splitter's order after the grid, with
// the width each takes when it opens until the person gives it another.
struct PaneWidth {
  // Names the pane's settings: "panes/stereonet" holds whether it is open, "panes/stereonetWidth"
  // its width.
  const char* key;
  int width;
};
// ArrangePanes and RememberPaneWidths pair these by index with the splitter's widgets, entry 0
// being widget 1, so a new order here must be made there too.
constexpr PaneWidth PaneWidths[] = {{"stereonet", 360}, {"analysis", 460}, {"source", 380}};

// The grid's share of the width with one, two or three panes beside it: always the largest.
constexpr double GridShare[] = {1.0, 0.55, 0.45, 0.4};

QString Key(const char* group, const char* name) { return QString(group) + "/" + name; }

}  // namespace

// An available area of 1920 by 1040 gives a window of 1280 by 693; the fallback of 1024 by 700
// gives 720 by 520, since two thirds would be less.
void TFormMain::FirstPlacement() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 700);
  // Two thirds of the screen, and on a small screen a little more, room left for the frame and the desktop's panels.
  resize(std::max(available.width() * 2 / 3, std::min(available.width() - 40, 720)),
         std::max(available.height() * 2 / 3, std::min(available.height() - 60, 520)));
  // Comes after the resize, because rect() must already have the new size for the window to be
  // centred.
  move(available.center() - rect().center());
}

void TFormMain::RestoreSettings() {
  QSettings& s = *settings_;
  restoreGeometry(s.value("window/geometry").toByteArray());
  // False when no state was stored, as on a first run, or when Qt rejects it.
  problemsPlaced_ = restoreState(s.value("window/state").toByteArray());
  // isHidden gives the dock's own state even while the window is not yet shown, when isVisible
  // would be false.
  viewProblemsAction_->setChecked(!problemsDock_->isHidden());

  (s.value("options/precision").toString() == "integer" ? Integer1 : Float1)->setChecked(true);
  // A missing or unknown word falls through to the last choice, here OptionDD; the precision and
  // the projection fall back the same way.
  const QString convention = s.value("options/convention").toString();
  (convention == "rhr" ? OptionRHR : convention == "lhr" ? OptionLHR : OptionDD)->setChecked(true);
  Panel_base->ProjectionCheckBox()->setChecked(s.value("options/projection", true).toBool());
  // A stored 120 becomes 90, and text that is no number becomes 0.
  misfitLimit_ = std::clamp(s.value("options/misfitLimit", 10.0).toDouble(), 0.0, 90.0);
  (s.value("view/projection").toString() == "equal-angle" ? equalAngleAction_ : equalAreaAction_)->setChecked(true);
  netAction_->setChecked(s.value("view/net", true).toBool());
  StereonetSettingsClick();

  // A missing key keeps the box's current entry, and so does an index outside the list, such as 3
  // in a box of three.
  const auto restoreIndex = [&](QComboBox* box, const char* key) {
    const int index = s.value(Key("analysis", key), box->currentIndex()).toInt();
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
  };
  restoreIndex(analysis_->MethodBox(), "method");
  restoreIndex(analysis_->ContoursBox(), "contours");
  restoreIndex(analysis_->StatesBox(), "states");
  analysis_->OutlierLimitBox()->setValue(
      s.value("analysis/outlierLimit", analysis_->OutlierLimitBox()->value()).toDouble());
  analysis_->ResamplesBox()->setValue(s.value("analysis/resamples", analysis_->ResamplesBox()->value()).toInt());
  analysis_->SeedBox()->setValue(s.value("analysis/seed", analysis_->SeedBox()->value()).toInt());

  viewStereonetAction_->setChecked(s.value("panes/stereonet", false).toBool());
  viewAnalysisAction_->setChecked(s.value("panes/analysis", false).toBool());
  editor_->ViewSourceAction()->setChecked(s.value("panes/source", false).toBool());
}

// Keys and words must match those RestoreSettings reads, or a choice silently returns to its
// default.
void TFormMain::SaveSettings() const {
  QSettings& s = *settings_;
  s.setValue("window/geometry", saveGeometry());
  s.setValue("window/state", saveState());
  s.setValue("options/precision", Integer1->isChecked() ? "integer" : "float");
  s.setValue("options/convention", OptionRHR->isChecked() ? "rhr" : OptionLHR->isChecked() ? "lhr" : "dd");
  s.setValue("options/projection", Panel_base->ProjectionCheckBox()->isChecked());
  s.setValue("options/misfitLimit", misfitLimit_);
  s.setValue("view/projection", equalAngleAction_->isChecked() ? "equal-angle" : "equal-area");
  s.setValue("view/net", netAction_->isChecked());
  s.setValue("analysis/method", analysis_->MethodBox()->currentIndex());
  s.setValue("analysis/contours", analysis_->ContoursBox()->currentIndex());
  s.setValue("analysis/states", analysis_->StatesBox()->currentIndex());
  s.setValue("analysis/outlierLimit", analysis_->OutlierLimitBox()->value());
  s.setValue("analysis/resamples", analysis_->ResamplesBox()->value());
  s.setValue("analysis/seed", analysis_->SeedBox()->value());
  s.setValue("panes/stereonet", viewStereonetAction_->isChecked());
  s.setValue("panes/analysis", viewAnalysisAction_->isChecked());
  s.setValue("panes/source", editor_->ViewSourceAction()->isChecked());
  RememberPaneWidths();
  s.sync();
}

// The splitter gives a hidden pane the size 0, which is skipped so that a closed pane keeps the
// width it last had. The grid's size is not stored, as it takes what the panes leave.
void TFormMain::RememberPaneWidths() const {
  const QList<int> sizes = centralArea_->sizes();
  for (int pane = 0; pane < 3; ++pane)
    if (sizes.value(pane + 1) > 0) settings_->setValue(Key("panes", PaneWidths[pane].key) + "Width", sizes[pane + 1]);
}

// With all three panes at their first widths and a total of 1200, the grid's share is 480 and 720
// is left for panes that want 1200. They shrink to 216, 276 and 228, if their minimums allow.
void TFormMain::ArrangePanes() {
  const QList<QWidget*> panes = {stereonet_, analysisPane_, editor_};
  int shown = 0;
  for (QWidget* pane : panes) shown += !pane->isHidden();
  // The splitter fills the window's width; before the window is first shown only the window knows it.
  const int total = width() - shown * centralArea_->handleWidth();
  const int forPanes = total - std::max(StringGrid1->minimumWidth(), static_cast<int>(total * GridShare[shown]));
  QList<int> sizes = {0, 0, 0, 0};
  int wanted = 0;
  for (int pane = 0; pane < 3; ++pane) {
    if (panes[pane]->isHidden()) continue;
    sizes[pane + 1] = settings_->value(Key("panes", PaneWidths[pane].key) + "Width", PaneWidths[pane].width).toInt();
    wanted += sizes[pane + 1];
  }
  // Narrower in proportion when the wanted widths leave the grid too little, never below a pane's least.
  for (int pane = 0; pane < 3; ++pane) {
    // Hidden panes stay at 0 rather than being raised to their minimum width.
    if (wanted > forPanes && sizes[pane + 1] > 0)
      sizes[pane + 1] = std::max(panes[pane]->minimumWidth(), sizes[pane + 1] * forPanes / wanted);
    sizes[0] += sizes[pane + 1];
  }
  // Panes held at their minimum may take more than their part, so the grid's own minimum is
  // applied again; the splitter fits a sum that is too large to its real width.
  sizes[0] = std::max(StringGrid1->minimumWidth(), total - sizes[0]);
  centralArea_->setSizes(sizes);
}

// Each pair is the pane searched for the focus and the widget inside it that receives it.
void TFormMain::FocusNextPane(bool forward) {
  const QList<std::pair<QWidget*, QWidget*>> panes = {
      {StringGrid1, StringGrid1},
      {stereonet_, stereonet_},
      {analysisPane_, analysis_->Table()},
      {editor_, editor_->Source()},
      {problemsDock_, problemsDock_->View()},
  };
  QList<QWidget*> shown;
  int current = -1;
  const QWidget* focus = QApplication::focusWidget();
  for (const auto& [pane, target] : panes) {
    if (!pane->isVisible()) continue;
    // An index into `shown`, not `panes`, taken before this pane's target is appended.
    if (focus && (pane == focus || pane->isAncestorOf(focus))) current = static_cast<int>(shown.size());
    shown << target;
  }
  if (shown.isEmpty()) return;
  const int count = static_cast<int>(shown.size());
  // Going back adds count - 1 so the index never turns negative: from 0 of 4 it gives 3. With the
  // focus in no pane, both directions start at the first.
  const int next = current < 0 ? 0 : (current + (forward ? 1 : count - 1)) % count;
  shown[next]->setFocus(Qt::ShortcutFocusReason);
}

QStringList TFormMain::RecentFiles() const {
  QStringList files;
  for (const QVariant& path : settings_->value("files/recent").toList()) files << TextFromBytes(path.toByteArray().toStdString());
  return files;
}

void TFormMain::AddRecentFile(const std::string& path) {
  // Stored as bytes, since decoding could lose a name that is not valid UTF-8, and absolute, so
  // that it holds from another working directory.
  const QByteArray absolute = QByteArray::fromStdString(AbsolutePath(path));
  QVariantList recent = settings_->value("files/recent").toList();
  // Removed before it is put in front, so a file opened again moves to the top instead of
  // appearing twice.
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > RecentFileCount) recent.removeLast();
  settings_->setValue("files/recent", recent);
}

void TFormMain::ShowRecentFiles() {
  recentMenu_->clear();
  const QVariantList recent = settings_->value("files/recent").toList();
  for (int i = 0; i < recent.size(); ++i) {
    const std::string path = recent[i].toByteArray().toStdString();
    // 1 to 9 and 0 as mnemonics, the whole path to tell books of one name apart.
    const QString shown = TextFromBytes(path).replace('&', "&&");
    // The path goes in last, so a "%1" within it is not taken for a placeholder.
    QAction* item = recentMenu_->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(shown));
    // The path is captured by value because the action outlives this loop.
    connect(item, &QAction::triggered, this, [this, path] {
      if (editor_->ConfirmUnsavedEdits()) LoadFile(path);
    });
  }
  if (recent.isEmpty()) recentMenu_->addAction("(none)")->setEnabled(false);
}

}  // namespace kelvane
