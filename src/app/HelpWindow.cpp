/*
 * Builds the help page as HTML and shows it in a dialog that stays open beside the window. The
 * example lines below are loaded through a FaultDocument and their results read back from its
 * grid, while the keys come from a walk through the window's menus. The page is put together on
 * the first ShowFor and kept from then on.
 */
#include "app/HelpWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/ByteText.h"
#include "document/FaultDocument.h"

namespace kelvane {

namespace {

struct Example {
  const char* line;  // a field-book line
  const char* what;  // what it shows
};

// One example of every plane notation, every striae notation and the horizontal mark.
const Example Planes[] = {
    {"NS60E 30/40 N", "strike north-south, dip 60 to the east"},
    {"EW30N R30E R", "strike east-west, dip 30 to the north"},
    {"N30E60SE P20N N", "quadrant strike N30E, dip 60 to the south-east"},
    {"N20EV AN20E D", "quadrant strike N20E, vertical"},
    {"H AN30E N", "horizontal (H); its striae as an azimuth and the sense"},
};
// The same kind of whole field-book lines as above, but here the second word, the striae, is the
// one explained and shown. The first word still matters, since a rake or a plunge is converted
// against its plane.
const Example Striae[] = {
    {"NS60E 30/40 N", "trend/plunge: trend 30, plunge 40; checked against the plane (misfit) and projected onto it"},
    {"EW30N R30E R", "rake: 30 from the strike's east end, in the plane"},
    {"N30E60SE P20N N", "plunge: 20, toward the north end of the strike"},
    {"N20EV AN20E D", "azimuth: the quadrant bearing N20E of the line"},
};
const char* const Senses[][2] = {
    {"N", "normal"}, {"R", "reverse"}, {"D", "dextral"}, {"S", "sinistral"},
};

// Escaped because the text goes straight into the page's HTML.
QString Cell(const FaultDocument& document, int column, int row) {
  return TextFromBytes(document.Grid().Cell(column, row)).toHtmlEscaped();
}

// The rows of a table of examples, each converted as a load converts it (one decimal, dip direction).
QString ExampleRows(const Example* examples, std::size_t count, bool plane) {
  // One line for each example, so example 0 lands in grid row 1, below the header row. An example
  // has to load as exactly one record, or the rows after it would show the wrong results.
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += std::string(examples[i].line) + "\n";
  FaultDocument document;
  document.LoadText(text, "help", Options{});
  QString rows;
  for (std::size_t i = 0; i < count; ++i) {
    const int row = static_cast<int>(i) + 1;
    // Grid columns 3 and 4 hold the converted plane, 5 and 6 the converted striae; columns 1 and 2
    // hold the two as written.
    const QString converted = plane ? Cell(document, 3, row) + " / " + Cell(document, 4, row)
                                    : Cell(document, 5, row) + " / " + Cell(document, 6, row);
    // One arg call with three texts fills the places in a single pass, so a percent sign inside a
    // text is not taken for a place.
    rows += QString("<tr><td><code>%1</code></td><td>%2</td><td><code>%3</code></td></tr>")
                .arg(Cell(document, plane ? 1 : 2, row), QString(examples[i].what).toHtmlEscaped(), converted);
  }
  return rows;
}

// Goes down into submenus and lengthens the path on the way, so an item is listed with the menus
// that lead to it. Separators and items without a shortcut add no row.
void AddShortcuts(const QMenu* menu, const QString& path, QString& rows) {
  for (const QAction* action : menu->actions()) {
    // Works on a copy, since remove changes the string in place; the & only marks the underlined
    // letter.
    const QString text = QString(action->text()).remove('&').trimmed();
    if (action->menu()) {
      AddShortcuts(action->menu(), path + text + " \u203a ", rows);
    } else if (!action->shortcut().isEmpty()) {
      rows += QString("<tr><td><code>%1</code></td><td>%2</td></tr>")
                  .arg(action->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(), (path + text).toHtmlEscaped());
    }
  }
}

}  // namespace

QString HelpPage(const QWidget* window) {
  QString page = "<h2>The field book</h2><p>One fault a line: a fault plane, its striae and the sense of slip, "
                 "separated by spaces, then a remark after <code>#</code> if you like. Blank lines and lines "
                 "that begin with <code>#</code> are skipped.</p>";
  page += "<h3>Fault planes</h3><table cellpadding='3'><tr><th>Written</th><th>Means</th>"
          "<th>Dip direction / dip</th></tr>" + ExampleRows(Planes, std::size(Planes), true) + "</table>";
  page += "<h3>Striae</h3><table cellpadding='3'><tr><th>Written</th><th>Means</th><th>Trend / plunge</th></tr>" +
          ExampleRows(Striae, std::size(Striae), false) + "</table>";
  page += "<h3>Senses of slip</h3><table cellpadding='3'>";
  for (const auto& [letter, name] : Senses) page += QString("<tr><td><code>%1</code></td><td>%2</td></tr>").arg(letter, name);
  page += "</table><h3>Remarks</h3><p>Everything after <code>#</code> on a record's line is its remark: it shows "
          "in the Remark column after any notes (<code>Misfit=</code>, <code>! Error in ...</code>) and goes into "
          "every export.</p>";
  QString keys;
  // For a window that is no QMainWindow, or for null, the menu walk is skipped and just the fixed
  // keys below are listed.
  if (const auto* main = qobject_cast<const QMainWindow*>(window))
    for (const QAction* menu : main->menuBar()->actions())
      if (menu->menu()) AddShortcuts(menu->menu(), QString(menu->text()).remove('&') + " \u203a ", keys);
  keys += "<tr><td><code>Alt</code> + underlined letter</td><td>the menu or button of that letter</td></tr>"
          "<tr><td><code>Tab</code>, <code>Shift+Tab</code></td><td>the next or previous control</td></tr>";
  page += "<h2>Keys</h2><table cellpadding='3'>" + keys + "</table>";
  return page;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpWindow");
  setWindowTitle("Kelvane Help");
  setModal(false);
  resize(640, 560);
  auto* column = new QVBoxLayout(this);
  page_ = new QTextBrowser(this);
  page_->setObjectName("HelpPage");
  column->addWidget(page_, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("&Close", QDialogButtonBox::RejectRole);
  // Hiding keeps the dialog and its page for the next ShowFor.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  column->addWidget(buttons);
}

void HelpWindow::ShowFor(const QWidget* window) {
  // The page is written once, so shortcuts changed after the first showing do not appear in it.
  if (page_->document()->isEmpty()) page_->setHtml(HelpPage(window));
  show();
  // show() does nothing for a dialog that is already visible, perhaps behind the window; these two
  // calls bring it forward.
  raise();
  activateWindow();
}

QString HelpWindow::Html() const { return page_->toHtml(); }

}  // namespace kelvane
