// The Reports dialog's enabling rules and messages, and the print command's
// refusal without a project.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "reports/CReportsDlg.h"
#include "reports/ReportPrinting.h"

using namespace zelvane;

namespace {

// Records and closes every message box that opens while it lives.
class BoxCloser {
 public:
  // Polls every 10 ms instead of waiting for a signal. A modal box blocks its caller in a nested
  // event loop, and the timer keeps firing in that loop, so the box is answered and the blocked
  // call returns. The object must therefore exist before the click that opens the box.
  BoxCloser() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      // With no modal widget the cast yields nullptr and the tick does nothing; modal widgets of
      // other kinds are left open.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        titles << box->windowTitle();
        texts << box->text();
        icons << box->icon();
        // Title, text and icon are read before this, while the box is still up; done() ends its
        // nested loop.
        box->done(QMessageBox::Ok);
      }
    });
    m_timer.start();
  }
  QStringList titles;
  QStringList texts;
  QList<QMessageBox::Icon> icons;

 private:
  QTimer m_timer;
};

// The dialog is built from doc and printer, so it is declared after them: they are constructed
// before it and destroyed after it.
struct Dialog {
  CMorletDoc doc;
  QPrinter printer;
  CReportsDlg dialog;
  explicit Dialog(int lastProgram)
      : doc(reporttest::ProjectWithPrograms(lastProgram)), dialog(doc, "line3.prj", printer) {
    dialog.show();
  }
  // A real click, so a disabled button would ignore it. If the dialog answers with a message box,
  // this returns only once that box is closed, so a test that expects a refusal needs a living
  // BoxCloser.
  void generate() { QTest::mouseClick(dialog.generateButton(), Qt::LeftButton); }
};

TEST(ReportsDialog, TheProgramChoicesFollowTheReportType) {
  Dialog d(5);
  EXPECT_EQ(d.dialog.windowTitle(), "Reports");
  EXPECT_TRUE(d.dialog.typeButton(0)->isChecked());
  EXPECT_EQ(d.dialog.reportType(), ReportType::kSummary);
  // Order of the three flags: All, Numbers, the number field.
  auto state = [&] {
    return std::vector<bool>{d.dialog.allButton()->isEnabled(), d.dialog.numbersButton()->isEnabled(),
                             d.dialog.numbersEdit()->isEnabled()};
  };
  EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
  QTest::mouseClick(d.dialog.typeButton(2), Qt::LeftButton);
  EXPECT_EQ(state(), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(d.dialog.allButton()->isChecked());
  EXPECT_FALSE(d.dialog.numbersButton()->isChecked());
  QTest::mouseClick(d.dialog.numbersButton(), Qt::LeftButton);
  EXPECT_EQ(state(), (std::vector<bool>{true, true, true}));
  QTest::mouseClick(d.dialog.allButton(), Qt::LeftButton);
  EXPECT_EQ(state(), (std::vector<bool>{true, true, false}));
  // Numbers is chosen again before the type changes, so the next check shows that the type alone
  // disables the field, whatever the program choice was.
  QTest::mouseClick(d.dialog.numbersButton(), Qt::LeftButton);
  QTest::mouseClick(d.dialog.typeButton(1), Qt::LeftButton);
  EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(d.dialog.reportType(), ReportType::kProject);
  // every control can be found by its name
  for (QWidget* w : d.dialog.findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus && (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                            qobject_cast<QRadioButton*>(w))) {
      // For a button the text property is its caption, but for a line edit it is the content, so
      // an empty field passes only through its accessible name.
      const bool named = !w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty();
      EXPECT_TRUE(named) << w->objectName().toStdString();
    }
}

TEST(ReportsDialog, AnInvalidListKeepsTheDialogOpenWithItsMessage) {
  Dialog d(9);
  QTest::mouseClick(d.dialog.typeButton(2), Qt::LeftButton);
  QTest::mouseClick(d.dialog.numbersButton(), Qt::LeftButton);
  // Programs 0 to 9 exist. The list covers a reversed range, the factory program 0, which cannot
  // be listed although it exists, 10 as one past the last, and no entry.
  for (const char* bad : {"5-3", "0", "10", ""}) {
    d.dialog.numbersEdit()->setText(bad);
    // A new closer each round, so the count of one below belongs to this entry alone.
    BoxCloser boxes;
    d.generate();
    ASSERT_EQ(boxes.texts.size(), 1) << bad;
    EXPECT_EQ(boxes.titles[0], "Error");
    EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
    EXPECT_EQ(boxes.texts[0],
              "Invalid list of programs specified. Please check the list of programs you supplied for accuracy.");
    EXPECT_TRUE(d.dialog.isVisible()) << bad;
  }
  d.dialog.numbersEdit()->setText("3-5,8");
  d.generate();
  EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
  // The range 3-5 expands to 3, 4 and 5, and the single 8 follows.
  EXPECT_EQ(d.dialog.programs(), (std::vector<int>{3, 4, 5, 8}));
}

TEST(ReportsDialog, AllWithOnlyTheFactoryProgramIsRefused) {
  // Program 0 is the only one here, and it does not count for All, so there is nothing to report
  // on.
  Dialog d(0);
  QTest::mouseClick(d.dialog.typeButton(2), Qt::LeftButton);
  BoxCloser boxes;
  d.generate();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "Program number(s) given do not exist!  Unable to generate report.");
  EXPECT_TRUE(d.dialog.isVisible());
  // the other two reports close the dialog at once
  QTest::mouseClick(d.dialog.typeButton(1), Qt::LeftButton);
  d.generate();
  EXPECT_FALSE(d.dialog.isVisible());
  EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

TEST(ReportsDialog, SaveAsPdfWritesTheChosenReport) {
  QTemporaryDir dir;
  Dialog d(3);
  const QString path = dir.filePath("line3");
  // Stands in for the file dialog and returns a name without an extension.
  d.dialog.askPdfPath = [&] { return path; };
  QTest::mouseClick(d.dialog.typeButton(2), Qt::LeftButton);
  QTest::mouseClick(d.dialog.savePdfButton(), Qt::LeftButton);
  EXPECT_EQ(d.dialog.result(), CReportsDlg::kSavedPdf);
  QFile pdf(path + ".pdf");
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // The extension is added to the name before writing, so no file may appear under the bare name.
  EXPECT_FALSE(QFile::exists(path));
}

TEST(PrintCommand, WithoutAProjectItRefuses) {
  ReportPrinting printing;
  bool dialogShown = false;
  // The assignment's value is returned too, so this hook would report an accepted dialog if it
  // were ever called.
  printing.runReportsDialog = [&](CReportsDlg&) { return dialogShown = true; };
  BoxCloser boxes;
  printing.printReports(nullptr, nullptr, "");
  EXPECT_FALSE(dialogShown);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.titles[0], "Unable to Print");
  EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
  EXPECT_EQ(boxes.texts[0], "There is no project open.  Please open desired project and then select print.");
}

TEST(PrintCommand, ThePrintDialogOffersOnePagePerListedProgram) {
  const CMorletDoc doc = reporttest::ProjectWithPrograms(9);
  ReportPrinting printing;
  // Plays the user inside the hook: type 2, Numbers, the list, then Generate. Its return value
  // tells printReports whether to go on to the print dialog.
  printing.runReportsDialog = [](CReportsDlg& dialog) {
    dialog.typeButton(2)->click();
    dialog.numbersButton()->click();
    dialog.numbersEdit()->setText("3-5,8");
    dialog.generateButton()->click();
    return dialog.result() == QDialog::Accepted;
  };
  int offered = 0;
  printing.runPrintDialog = [&](QPrinter&, int pages, QWidget*) {
    offered = pages;
    return false;  // the user cancels the print dialog
  };
  printing.printReports(nullptr, &doc, "line3.prj");
  // 3-5,8 names programs 3, 4, 5 and 8, hence 4 pages although the project holds ten programs.
  EXPECT_EQ(offered, 4);
}

}  // namespace
