// Start-up, the settings store and the recent-file list.
#include <QDockWidget>
#include <QLabel>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/NetworkBar.h"
#include "session/UnitConnection.h"
#include "shell/ZelvaneApp.h"

using namespace zelvane;

TEST(Startup, FirstStartWithAnEmptyStoreUsesTheDefaultsAndMakesProject1Silently) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  const AppSettings& s = frame->settings();
  EXPECT_EQ(s.units, 0);
  EXPECT_EQ(s.comPort, 1);
  EXPECT_TRUE(s.audibleAlarm);
  EXPECT_TRUE(s.autoLoad);
  EXPECT_EQ(s.controlSource, 1);
  // -1 means that no unit is selected; 0 would already be the first one.
  EXPECT_EQ(s.selectedUnit, -1);
  for (bool listed : s.unitInNetwork) EXPECT_FALSE(listed);
  EXPECT_EQ(frame->networkBar()->controlText()->text(), "Zelvane Has Control");
  EXPECT_TRUE(frame->heartbeat().isActive());
  // In milliseconds, so five heartbeats a second.
  EXPECT_EQ(frame->heartbeat().interval(), 200);

  // Created without answers, it records any box that comes up and closes it, so the empty list
  // below proves that the start was silent.
  MessageBoxAnswerer boxes;
  ASSERT_TRUE(frame->startFirstProject(QString()));
  EXPECT_TRUE(boxes.texts().isEmpty());
  ASSERT_EQ(frame->projects().size(), 1);
  CChildFrame* project = frame->activeProject();
  ASSERT_NE(project, nullptr);
  // "[*]" is Qt's placeholder for the modified mark. windowTitle returns it as written, whether or
  // not the document is modified.
  EXPECT_EQ(project->windowTitle(), "Project1[*]");
  EXPECT_EQ(project->sheet()->currentIndex(), kSetupPage);
  EXPECT_FALSE(project->document().IsModified());
}

TEST(Startup, SheetHasItsFivePagesInOrder) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->startFirstProject(QString()));
  CProjectSheet* sheet = frame->activeProject()->sheet();
  const QStringList expected{"Encoder", "Gun", "Setup", "More Setup", "Programs"};
  // Fatal, because the loop indexes the expected names by the sheet's own count.
  ASSERT_EQ(sheet->count(), expected.size());
  for (int i = 0; i < sheet->count(); ++i) EXPECT_EQ(sheet->tabText(i), expected[i]);
}

TEST(Startup, AProjectNamedOnTheCommandLineOpensOnTheProgramsPageAndNoNewOneIsMade) {
  FrameFixture fx;
  const QString path = fx.path("line3.prj");
  {
    CMorletDoc doc;
    doc.m_strAuthor = "Ana";
    ASSERT_TRUE(SaveProject(doc, path.toStdString()).bOk);
  }
  auto frame = fx.makeFrame();
  // The first argument is the program's own name, as in argv, and is not taken for a project.
  const StartOptions options = parseCommandLine({"zelvane", path});
  ASSERT_TRUE(options.error.isEmpty());
  ASSERT_TRUE(frame->startFirstProject(options.projectPath));
  ASSERT_EQ(frame->projects().size(), 1);
  EXPECT_EQ(frame->activeProject()->windowTitle(), "line3.prj[*]");
  // An opened project starts on Programs, whereas a new one starts on Setup.
  EXPECT_EQ(frame->activeProject()->sheet()->currentIndex(), kProgramsPage);
  EXPECT_EQ(frame->activeProject()->document().m_strAuthor, "Ana");
  // The window title has just the file name, but the recent list keeps the full path so the file
  // can be opened again from any folder.
  EXPECT_EQ(frame->settings().recentFiles.value(0), path);
}

TEST(Startup, AMissingProjectOnTheCommandLineFailsTheStartWithItsMessage) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  // The start fails and does not fall back to a new project, so the project list stays empty.
  EXPECT_FALSE(frame->startFirstProject(fx.path("gone.prj")));
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains("gone.prj"));
  EXPECT_TRUE(frame->projects().isEmpty());
}

TEST(Startup, CommandLineParsing) {
  // The three error rows are an option without its value, an unknown option and a second project.
  // A screenshot path turns demo mode on by itself, without "--demo".
  struct Case {
    QStringList args;
    bool demo;
    QString screenshot, project;
    bool error;
  } cases[] = {
      {{"z"}, false, "", "", false},
      {{"z", "a.prj"}, false, "", "a.prj", false},
      {{"z", "--demo"}, true, "", "", false},
      {{"z", "--demo-screenshot", "/tmp/s.png"}, true, "/tmp/s.png", "", false},
      {{"z", "--demo-screenshot"}, false, "", "", true},
      {{"z", "--bogus"}, false, "", "", true},
      {{"z", "a.prj", "b.prj"}, false, "", "a.prj", true},
  };
  for (const Case& c : cases) {
    const StartOptions o = parseCommandLine(c.args);
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(!o.error.isEmpty(), c.error);
    // After an error the other fields are not compared, so the "a.prj" in the last row is not
    // checked.
    if (c.error) continue;
    EXPECT_EQ(o.demo, c.demo);
    EXPECT_EQ(o.demoScreenshot, c.screenshot);
    EXPECT_EQ(o.projectPath, c.project);
  }
}

TEST(Settings, WrittenAtExitAndReadAtTheNextStart) {
  FrameFixture fx;
  {
    auto frame = fx.makeFrame();
    ASSERT_TRUE(frame->startFirstProject(QString()));
    // The units are set here behind the Setup page's back; closing commits
    // the page on show, which would store its Metric choice over them.
    frame->activeProject()->sheet()->setCurrentIndex(kProgramsPage);
    // Written through the reference that settings() returns, so the frame's live settings change
    // and the store does not.
    frame->settings().units = 1;
    frame->settings().audibleAlarm = false;
    frame->settings().autoLoad = false;
    // the network settings live in the link state while the program runs
    frame->unit().session().state().m_unitInNetwork[3] = 1;
    // The link state counts units from 0 and the store's keys from 1, so element 3 is read back
    // below as Engine4.
    frame->unit().session().state().m_unitName[3] = "GLUE 2";
    frame->applyComPort(3, {"", "", "/dev/ttyUSB0", ""});
    // A key that is absent reads as 0 through toInt, and 0 is no valid port, so it cannot be
    // mistaken for a stored value.
    EXPECT_EQ(fx.store->value("Settings/COMPort").toInt(), 0) << "nothing is written before exit";
    // Closing the window is what writes the settings. The block then destroys this frame before
    // the second one is made on the same store.
    ASSERT_TRUE(frame->close());
  }
  EXPECT_EQ(fx.store->value("Settings/COMPort").toInt(), 3);
  EXPECT_EQ(fx.store->value("Settings/Units").toInt(), 1);
  EXPECT_EQ(fx.store->value("Network/Engine4Present").toInt(), 1);
  EXPECT_EQ(fx.store->value("Network/Engine4Name").toString(), "GLUE 2");
  EXPECT_TRUE(fx.store->contains("BarStates/State"));

  auto again = fx.makeFrame();
  const AppSettings& s = again->settings();
  EXPECT_EQ(s.comPort, 3);
  // The devices count from 0, so the one given for COM3 is at index 2.
  EXPECT_EQ(s.portDevice[2], "/dev/ttyUSB0");
  EXPECT_EQ(s.units, 1);
  EXPECT_FALSE(s.audibleAlarm);
  EXPECT_FALSE(s.autoLoad);
  EXPECT_TRUE(s.unitInNetwork[3]);
  EXPECT_EQ(s.unitName[3], "GLUE 2");
  // "Units" 1 in the store: the first new project uses inches.
  ASSERT_TRUE(again->startFirstProject(QString()));
  EXPECT_EQ(again->activeProject()->document().m_wUnits, 1);
}

TEST(Settings, ValuesOutOfRangeAreReadAsTheirDefaults) {
  struct Case {
    // Each row puts one bad value in a store that is otherwise empty, so every setting must come
    // out as its default. The rows cover numbers below and above the range, and a text where a
    // number belongs.
    const char* key;
    QVariant value;
  } cases[] = {
      {"Settings/Units", 7},        {"Settings/COMPort", 0},          {"Settings/COMPort", 99},
      {"Settings/AudibleAlarm", 5}, {"Settings/AutoLoad", -1},        {"Settings/ControlSource", 2},
      {"Settings/EngineBeingControlled", 16}, {"Settings/Units", "metric"}, {"Network/Engine2Present", 9},
  };
  const AppSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    store.setValue(c.key, c.value);
    // Reads the store directly, without a frame, so nothing but the reading itself is tested.
    const AppSettings s = readSettings(store);
    EXPECT_EQ(s.units, defaults.units);
    EXPECT_EQ(s.comPort, defaults.comPort);
    EXPECT_EQ(s.audibleAlarm, defaults.audibleAlarm);
    EXPECT_EQ(s.autoLoad, defaults.autoLoad);
    EXPECT_EQ(s.controlSource, defaults.controlSource);
    EXPECT_EQ(s.selectedUnit, defaults.selectedUnit);
    // Engine2Present belongs to index 1, and its 9 must count as not present instead of as any
    // nonzero value.
    EXPECT_FALSE(s.unitInNetwork[1]);
  }
}

TEST(Settings, PanelControlFromTheStoreShowsOnTheNetworkBar) {
  FrameFixture fx;
  // Set before the frame is made, as the frame reads the store then. 0 is the panel; the default
  // of 1 would show that Zelvane has control.
  fx.store->setValue("Settings/ControlSource", 0);
  auto frame = fx.makeFrame();
  EXPECT_EQ(frame->networkBar()->controlText()->text(), "Panel Has Control");
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndAtMostFour) {
  QStringList files;
  // After the first four files the list is d, c, b, a. Adding b again moves it to the front,
  // giving b, d, c, a, and e then pushes out a, the oldest.
  for (const char* f : {"/p/a.prj", "/p/b.prj", "/p/c.prj", "/p/d.prj", "/p/b.prj", "/p/e.prj"})
    files = addRecentFile(files, f);
  EXPECT_EQ(files, (QStringList{"/p/e.prj", "/p/b.prj", "/p/d.prj", "/p/c.prj"}));
}

TEST(RecentFiles, AnEntryThatFailsToOpenIsRemovedAfterItsMessage) {
  FrameFixture fx;
  const QString good = fx.path("good.prj");
  ASSERT_TRUE(SaveProject(*std::make_unique<CMorletDoc>(), good.toStdString()).bOk);
  // The store numbers the files from 1 and openRecentFile counts from 0, so the missing file is
  // entry 0.
  fx.store->setValue("Recent File List/File1", fx.path("missing.prj"));
  fx.store->setValue("Recent File List/File2", good);
  auto frame = fx.makeFrame();
  ASSERT_EQ(frame->settings().recentFiles.size(), 2);
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  EXPECT_FALSE(frame->openRecentFile(0));
  EXPECT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(frame->settings().recentFiles, QStringList{good});
  // With one file left, the second menu entry has nothing to open and must be hidden.
  EXPECT_FALSE(frame->action(ID_FILE_MRU_FILE1 + 1)->isVisible());
  // The same index as before now opens the good file, because removing the missing one moved it
  // up.
  EXPECT_TRUE(frame->openRecentFile(0));
  EXPECT_EQ(frame->projects().size(), 1);
}
