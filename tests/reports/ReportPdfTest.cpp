// zelvane --report writes the three reports as PDF without a window; pdftotext
// reads them back: the texts, their order and their pages.
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "model/ProjectLifecycle.h"
#include "reports/ReportCommandLine.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPdf.h"

namespace {

// A status of -1 stands for a run that timed out or crashed, which keeps it apart from the exit
// codes 0, 1 and 2 the tests expect.
struct ZelvaneRun {
  int status = -1;
  QString err;
};

// Gives each test its own directory with two saved projects: line3.prj with 30 programs, and
// factory.prj with the factory program alone. A fatal failure in SetUp skips the test body, so no
// test runs on a project that was not saved.
class HeadlessReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    CMorletDoc doc = reporttest::ProjectWithPrograms(30);
    doc.m_strNotes = "Line 3 cartons, checked by the night shift";
    doc.m_wAlarmSpeed = 1000;
    CChannel& gun1 = doc.m_programs[2].m_channels[0];
    gun1.m_wBeadType = CChannel::kDot;
    gun1.m_fOnTime = 15;
    // Fifteen beads are three more than one set of columns holds, so program 2 prints a second set
    // in the PDF too.
    for (int i = 0; i < 15; ++i) gun1.m_beads.emplace_back(10.0f * i, 5.0f);
    ASSERT_TRUE(SaveProject(doc, path("line3.prj").toStdString()).bOk);
    CMorletDoc factory = reporttest::ProjectWithPrograms(0);
    ASSERT_TRUE(SaveProject(factory, path("factory.prj").toStdString()).bOk);
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Runs zelvane with neither a display nor a platform chosen.
  ZelvaneRun zelvane(const QStringList& args) {
    // The child would inherit a display or platform from the test's own environment, and these
    // runs must work without either. Its settings directory lies in m_dir, so the user's settings
    // cannot change the units printed.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", path("config"));
    process.setProcessEnvironment(env);
    // Relative names resolve in this directory, which the test of an output named plain line3.prj
    // depends on.
    process.setWorkingDirectory(m_dir.path());
    process.start(ZELVANE_PATH, QStringList{"--report"} + args);
    ZelvaneRun run;
    // After a minute without an exit the run keeps status -1 and an empty err. An exit code means
    // something only after a normal exit, so a crash gives -1 as well.
    if (!process.waitForFinished(60000)) return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
  }

  // The text of one page, as pdftotext reads it.
  QString pageText(const QString& pdf, int page) {
    QProcess process;
    // Equal first and last pages limit the output to one page, -layout keeps texts of one row on
    // one line, and the final dash sends the result to standard output.
    process.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  int pageCount(const QString& pdf) {
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(30000);
    // pdfinfo prints one property a line; mid(6) drops the "Pages:" label. If no such line comes,
    // the count is -1, which matches no expected number.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }

  // Every text appears, each after the one before it.
  static void expectInOrder(const QString& text, const QStringList& expected) {
    // Each search starts where the last match ended, so a text listed twice must occur twice, as
    // title and footer do. A miss leaves the position alone, and the remaining items are still
    // checked.
    qsizetype at = 0;
    for (const QString& item : expected) {
      const qsizetype found = text.indexOf(item, at);
      EXPECT_GE(found, 0) << item.toStdString() << " (after offset " << at << ") in:\n" << text.toStdString();
      if (found >= 0) at = found + item.size();
    }
  }

  QTemporaryDir m_dir;
};

TEST_F(HeadlessReport, TheThreeReportsAsPdfWithTheirTextsInOrder) {
  // A fixed date makes the footer the same on whatever day the test runs.
  const QStringList fixed = {"--date", "2024-03-05"};
  ZelvaneRun summary = zelvane(QStringList{"summary"} + fixed + QStringList{"-o", path("summary.pdf"), path("line3.prj")});
  ASSERT_EQ(summary.status, 0) << summary.err.toStdString();
  EXPECT_EQ(pageCount(path("summary.pdf")), 1);
  expectInOrder(pageText(path("summary.pdf"), 1),
                {"Project Summary List", "Name:", "line3.prj", "Notes:", "Line 3 cartons", "Number", "Description",
                 "1", "Program 1", "Program 30", "Project Summary List", "Page 1", "March 05, 2024"});

  ZelvaneRun project = zelvane(QStringList{"project"} + fixed + QStringList{"-o", path("project.pdf"), path("line3.prj")});
  ASSERT_EQ(project.status, 0) << project.err.toStdString();
  // Program 26 is expected before program 25 because it stands beside program 1, and the text is
  // read row by row.
  expectInOrder(pageText(path("project.pdf"), 1),
                {"Project Information", "Name:", "Autostart:", "Manual", "Units:", "Metric", "Enable Alarm Below:",
                 "100 m/min", "Remote Inputs:", "Unit Disable", "Programs", "Program 1", "Program 26", "Program 25",
                 "Gun Control", "GTO", "Compensation", "Trigger 1", "Off", "100 mm", "0.0 ms", "Page 1"});

  // The list 2,5-6 expands to programs 2, 5 and 6, hence three pages.
  ZelvaneRun program = zelvane(QStringList{"program", "--programs", "2,5-6"} + fixed +
                        QStringList{"-o", path("program.pdf"), path("line3.prj")});
  ASSERT_EQ(program.status, 0) << program.err.toStdString();
  ASSERT_EQ(pageCount(path("program.pdf")), 3);
  const QString first = pageText(path("program.pdf"), 1);
  expectInOrder(first, {"Program Information", "Name:", "Program 2", "Contained in Project:", "line3.prj", "Number:",
                        "2", "Bead No.", "Offset", "Length", "Control", "Bead No.", "Dot - 1.5 ms,25 mm int",
                        "13", "Runup", "Output", "Purge %", "Options", "Trigger 1", "Minimum Distance Between:",
                        "Palletizing:", "Disabled", "Trigger 2", "Program Information", "Page 1", "March 05, 2024"});
  expectInOrder(pageText(path("program.pdf"), 2), {"Program 5", "Page 2"});
  expectInOrder(pageText(path("program.pdf"), 3), {"Program 6", "Page 3"});
}

// The layout tests measure on A4ReportGeometry. Their positions hold for the PDF only while width,
// height and dpi all agree with the writer's. Writing to /dev/null leaves no file behind.
TEST(ReportPdfPage, TheCompanionLaysOutOnThePdfsOwnPage) {
  QPdfWriter writer(QString("/dev/null"));
  zelvane::SetUpReportPdf(writer, "page");
  const zelvane::PageGeometry pdf = zelvane::GeometryOf(writer);
  const zelvane::PageGeometry text = zelvane::A4ReportGeometry();
  EXPECT_EQ(pdf.width, text.width);
  EXPECT_EQ(pdf.height, text.height);
  EXPECT_EQ(pdf.dpi, text.dpi);
}

TEST_F(HeadlessReport, TheUnitsSettingUnlessTheCommandLineSaysOtherwise) {
  // QSettings looks for this file under XDG_CONFIG_HOME, which the runs set to the config
  // directory. The folder has to be made first, since opening a file does not create its parents.
  QDir().mkpath(path("config/Ostrand Applications"));
  QFile settings(path("config/Ostrand Applications/Zelvane.conf"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write("[Settings]\nUnits=1\n");
  // Closing flushes the setting to disk before the child process reads it.
  settings.close();
  ASSERT_EQ(zelvane({"project", "-o", path("english.pdf"), path("line3.prj")}).status, 0);
  expectInOrder(pageText(path("english.pdf"), 1), {"Units:", "English", "328 ft/min"});
  // The settings file still says English here, so metric can come only from the command line.
  ASSERT_EQ(zelvane({"project", "--units", "metric", "-o", path("metric.pdf"), path("line3.prj")}).status, 0);
  expectInOrder(pageText(path("metric.pdf"), 1), {"Units:", "Metric", "100 m/min"});
}

TEST_F(HeadlessReport, ErrorsGoToStderrAndWriteNoFile) {
  QFile garbage(path("garbage.prj"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("this is not a project");
  garbage.close();
  struct Case {
    QStringList args;
    int status;
    QString message;
  };
  // Status 1 goes with a program list or project that cannot be used, status 2 with a wrong
  // command line: a date that does not exist, an unknown report type, no output name.
  const Case cases[] = {
      {{"program", "--programs", "5-3", "-o", path("out.pdf"), path("line3.prj")}, 1,
       "Invalid list of programs specified. Please check the list of programs you supplied for accuracy."},
      {{"program", "--programs", "31", "-o", path("out.pdf"), path("line3.prj")}, 1, "Invalid list of programs"},
      {{"program", "-o", path("out.pdf"), path("factory.prj")}, 1,
       "Program number(s) given do not exist!  Unable to generate report."},
      {{"summary", "-o", path("out.pdf"), path("garbage.prj")}, 1, ""},
      {{"summary", "-o", path("out.pdf"), path("missing.prj")}, 1, ""},
      {{"summary", "--date", "2024-02-30", "-o", path("out.pdf"), path("line3.prj")}, 2, "--date"},
      {{"chart", "-o", path("out.pdf"), path("line3.prj")}, 2, "unknown report type"},
      {{"summary", path("line3.prj")}, 2, "-o"},
  };
  for (const Case& c : cases) {
    const ZelvaneRun run = zelvane(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
    EXPECT_FALSE(run.err.trimmed().isEmpty()) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    // The cases that name an output share out.pdf, so a file written by one would also fail those
    // after it.
    EXPECT_FALSE(QFile::exists(path("out.pdf"))) << c.args.join(' ').toStdString();
  }
}

// The PDF must never take the place of the project it was made from, whatever
// name the output is given.
TEST_F(HeadlessReport, OutputThatIsTheProjectItselfIsRefused) {
  QFile original(path("line3.prj"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // Read before any run, so the comparison at the end covers all three attempts.
  const QByteArray bytes = original.readAll();
  original.close();
  ASSERT_TRUE(QFile::link(path("line3.prj"), path("link.prj")));
  // Three names for one file: its full path, a symbolic link, and a name relative to the child's
  // working directory. Comparing the names as text would catch just the first.
  for (const QString& output : {path("line3.prj"), path("link.prj"), QStringLiteral("line3.prj")}) {
    const ZelvaneRun run = zelvane({"summary", "-o", output, path("line3.prj")});
    EXPECT_EQ(run.status, 2) << output.toStdString();
    EXPECT_TRUE(run.err.contains("itself")) << run.err.toStdString();
  }
  QFile after(path("line3.prj"));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}

}  // namespace
