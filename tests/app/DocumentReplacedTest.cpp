// Every action that replaces the document (New, Open, Reload, a drop,
// recovered edits) while something still works on the old one: an edit's
// conversion waiting or running, a chosen problem, the source view's
// formatting, the analysis. Afterwards every view shows the new document and
// nothing reads the old one (these tests run under AddressSanitizer too).
// First the sequence that once crashed the window: a field book with
// problems, View › Source, File › New, a line typed.

#include <QApplication>
#include <QMimeData>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <functional>

#include "SourceUnderlines.h"
#include "WindowFixture.h"
#include "app/AnalysisPanel.h"
#include "app/FieldBookEditor.h"
#include "app/LiveConversion.h"
#include "app/ProblemModel.h"
#include "app/ProblemsDock.h"

namespace kelvane {
namespace {

class DocumentReplacedTest : public WindowFixture {
 protected:
  void ShowWindow() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  FieldBookEditor* Editor() const { return window->Editor(); }
  SourceEditor* Source() const { return window->Editor()->Source(); }

  // Until nothing is on its way: conversions, formatting, the analysis.
  void WaitUntilQuiet() {
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          return !window->Loading() && !Editor()->ConversionPending() && !Source()->Formatting() &&
                 !window->AnalysisView()->Busy();
        },
        60000));
    QApplication::processEvents();
  }

  // What every view shows is the window's document, and nothing else.
  void ExpectViewsFollowTheDocument() {
    const FaultDocument& document = window->Document();
    const ProblemModel* problems = window->ProblemsView()->Model();
    ASSERT_EQ(problems->rowCount(), static_cast<int>(document.Problems().All().size()));
    for (int row = 0; row < problems->rowCount(); ++row) {
      EXPECT_EQ(problems->At(row).line, document.Problems().All()[static_cast<std::size_t>(row)].line);
      EXPECT_EQ(problems->At(row).message, document.Problems().All()[static_cast<std::size_t>(row)].message);
    }
    EXPECT_EQ(window->Model()->rowCount(), document.Grid().RowCount() - 1);
    if (Editor()->ViewSourceAction()->isChecked()) {
      // Each problem of the text shown is underlined, and nothing else is.
      EXPECT_EQ(AllUnderlines(Source()).size(), static_cast<qsizetype>(document.Problems().All().size()));
    }
    if (const StressAnalysis* analysis = window->AnalysisView()->ShownAnalysis()) {
      EXPECT_EQ(static_cast<int>(analysis->faults.faults.size() + analysis->faults.leftOut.size()),
                document.FaultCount());
    }
  }

  // Types `text` into the source view, key by key, as a person does.
  void TypeKeys(const QString& text) {
    QTest::mouseClick(Source()->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    for (const QString& line : text.split('\n')) {
      QTest::keyClicks(Source(), line);
      QTest::keyClick(Source(), Qt::Key_Return);
    }
  }
};

const QByteArray Other = "EW30N R30E R\nNS60E X N # unreadable striae\nN30E60SE P20N N\n";

TEST_F(DocumentReplacedTest, TypingALineAfterNewWithTheSourceViewOpen) {
  ShowWindow();
  window->LoadFile(QStringLiteral(SAMPLE_FILE));
  ASSERT_FALSE(window->ProblemsView()->isHidden());  // the sample's errors open it
  Editor()->ViewSourceAction()->trigger();
  Editor()->NewAction()->trigger();
  TypeKeys("NS60E 30/40 N\nNS6OE R30N X # two problems");
  QTest::qWait(1000);
  WaitUntilQuiet();
  EXPECT_EQ(Shown(1, 1), "NS60E");
  EXPECT_EQ(Shown(1, 2), "NS6OE");
  EXPECT_EQ(window->Document().Problems().Count(Severity::Error), 2);
  ExpectViewsFollowTheDocument();
  EXPECT_EQ(window->windowTitle(), " Kelvane - Untitled[*]");
  EXPECT_TRUE(window->isWindowModified());
}

TEST_F(DocumentReplacedTest, TypingALineAfterOpeningAnEmptyFile) {
  ShowWindow();
  window->LoadFile(QStringLiteral(SAMPLE_FILE));
  Editor()->ViewSourceAction()->trigger();
  dialogs->openAnswers.push_back(WriteFile("empty.txt", ""));
  window->Open1->trigger();
  TypeKeys("NS60E 30/40 N\nNS6OE R30N X");
  QTest::qWait(1000);
  WaitUntilQuiet();
  EXPECT_EQ(Shown(1, 2), "NS6OE");
  ExpectViewsFollowTheDocument();
}

// Each replacing action at each moment that something still works on the old document.
TEST_F(DocumentReplacedTest, EveryReplacingActionWhileTheOldDocumentIsStillInUse) {
  // A book large enough that its conversion, formatting and analysis take a while.
  QByteArray big;
  for (int i = 0; i < 1500; ++i) big += i % 7 ? "NS60E 30/40 N # a fault\n" : "NS6OE R30N X # two problems\n";
  const QString bigPath = WriteFile("big.txt", big);
  const QString otherPath = WriteFile("other.txt", Other);

  struct Moment {
    const char* name;
    std::function<void()> set;
  };
  const Moment moments[] = {
      {"an edit waits for its conversion", [&] { TypeKeys("EW30N R91N N"); }},
      {"an edit's conversion runs",
       [&] {
         TypeKeys("EW30N R91N N");
         QTest::qWait(LiveConversion::PauseMilliseconds + 5);
       }},
      {"a problem is chosen",
       [&] { window->ProblemsView()->View()->setCurrentIndex(window->ProblemsView()->Model()->index(3, 0)); }},
      {"the source view formats its lines", [&] { window->LoadFile(bigPath); }},
      {"the analysis computes",
       [&] {
         window->AnalysisView()->ResamplesBox()->setValue(0);  // the inversion alone: a bootstrap takes minutes here
         window->ViewAnalysisAction()->setChecked(true);
         window->LoadFile(bigPath);
       }},
  };
  struct Action {
    const char* name;
    std::function<void()> run;
    int records;  // what the new document holds
  };
  const Action actions[] = {
      {"New",
       [&] {
         dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
         Editor()->NewAction()->trigger();
       },
       0},
      {"Open",
       [&] {
         dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
         dialogs->openAnswers.push_back(otherPath);
         window->Open1->trigger();
       },
       3},
      {"Reload",
       [&] {
         dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
         Editor()->ReloadAction()->trigger();
       },
       -1},
      {"a drop",
       [&] {
         dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
         DropUrls({QUrl::fromLocalFile(otherPath)});
       },
       3},
  };
  for (const Action& action : actions) {
    for (const Moment& moment : moments) {
      SCOPED_TRACE(std::string(action.name) + " while " + moment.name);
      FreshWindow();
      ShowWindow();
      window->LoadFile(bigPath);
      Editor()->ViewSourceAction()->setChecked(true);
      moment.set();
      action.run();
      WaitUntilQuiet();
      const int records = action.records < 0 ? 1500 : action.records;
      EXPECT_EQ(window->Document().FaultCount(), records);
      EXPECT_FALSE(Editor()->HasUnsavedEdits());
      ExpectViewsFollowTheDocument();
      dialogs->unsavedAnswers.clear();  // asked only where there were edits
    }
  }
}

// Edits left by a window that is gone come back while the analysis is open.
TEST_F(DocumentReplacedTest, RecoveredEditsWhileTheAnalysisIsOpen) {
  const QString path = WriteFile("book.txt", Other);
  window->LoadFile(path);
  Editor()->ViewSourceAction()->setChecked(true);
  Source()->selectAll();
  Source()->insertPlainText("NS60E 30/40 N\nNS60E 30/40 R\nNS60E 30/40 N\nNS60E 30/40 N\nNS60E 20/40 N\n");
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Editor()->ConversionPending() && !Editor()->KeepingCopy(); }, 10000));
  window.reset();  // as a crash ends it

  auto fake = std::make_unique<FakeDialogs>();
  dialogs = fake.get();
  window = std::make_unique<TFormMain>(std::move(fake), RecoveryFolder(), SettingsFile());
  ShowWindow();
  window->AnalysisView()->ResamplesBox()->setValue(0);
  window->ViewAnalysisAction()->setChecked(true);
  dialogs->recoverAnswers.push_back(true);
  Editor()->OfferRecovery();
  WaitUntilQuiet();
  EXPECT_EQ(window->Document().FaultCount(), 5);
  ExpectViewsFollowTheDocument();
}

}  // namespace
}  // namespace kelvane
