// Which menus the frame shows and when its commands are enabled: with no
// project, with one, on line, and while a transfer runs.
#include <QLabel>
#include <QComboBox>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/StatusIconBar.h"
#include "shell/UnitCommandBar.h"
#include "session/UnitConnection.h"

using namespace zelvane;

namespace {

// Tests build a frame of their own through RulesFrame, arrange a project or a link state, and read
// back the visible and enabled flags of the frame's actions and of the unit command bar. state()
// returns a reference into the running session, so writing a field there puts the frame on line or
// into a transfer without a unit attached. refresh() has to follow such a write, because the
// checks read what updateCommandUi() last worked out. The serial port test writes no link state
// and lets the session's own ticks run instead.
struct RulesFrame : FrameFixture {
  // The base FrameFixture is complete before this initializer calls makeFrame(), and the frame is
  // destroyed before the fixture it came from.
  std::unique_ptr<CMainFrame> frame = makeFrame();
  LinkState& state() { return frame->unit().session().state(); }
  bool enabled(int id) { return frame->action(id)->isEnabled(); }
  UnitCommandBar* bar() { return frame->unitCommandBar(); }
  void refresh() { frame->updateCommandUi(); }
};

}  // namespace

TEST(MenuRules, NoProjectShowsTheShortMenusAndKeepsStatusOff) {
  RulesFrame fx;
  fx.refresh();
  // The menu's action is its entry in the menu bar. The QMenu's own visibility would not do, since
  // a menu that is not popped up counts as hidden anyway.
  EXPECT_FALSE(fx.frame->findChild<QMenu*>("EditMenu")->menuAction()->isVisible());
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_GET_PROJECT, ID_APP_EXIT, ID_VIEW_TOOLBAR,
                 ID_VIEW_STATUS_BAR, ID_VIEW_UNIT_COMMANDS})
    EXPECT_TRUE(fx.frame->action(id)->isVisible()) << id;
  for (int id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SEND_PROJECT, ID_VIEW_UNIT_STATUS,
                 ID_VIEW_NETWORK_CONTROL, ID_VIEW_MONITOR})
    EXPECT_FALSE(fx.frame->action(id)->isVisible()) << id;
  EXPECT_FALSE(fx.bar()->statusButton()->isEnabled());
  // even on line
  fx.state().m_bOnline = true;
  fx.refresh();
  EXPECT_FALSE(fx.bar()->statusButton()->isEnabled());
  // Get Project needs only the link, so it is enabled with no project open, while the status
  // button above stays disabled in the same state.
  EXPECT_TRUE(fx.enabled(ID_GET_PROJECT));
}

TEST(MenuRules, WithAProjectTheFullMenusAndTheLinkDecidesTheUnitCommands) {
  RulesFrame fx;
  ASSERT_TRUE(fx.frame->startFirstProject(QString()));
  fx.refresh();
  EXPECT_TRUE(fx.frame->findChild<QMenu*>("EditMenu")->menuAction()->isVisible());
  EXPECT_TRUE(fx.frame->action(ID_SEND_PROJECT)->isVisible());
  // The status button depends on the project and not on the link: it is enabled here before
  // m_bOnline is set.
  EXPECT_TRUE(fx.bar()->statusButton()->isEnabled());
  // off line: nothing that reaches the unit
  for (int id : {ID_GET_PROJECT, ID_SEND_PROJECT, ID_UPGRADE_CONTROL_UNIT, ID_UPGRADE_PANEL})
    EXPECT_FALSE(fx.enabled(id)) << id;
  // The casts give the elements one common type, which the loop needs to deduce the type of the
  // braced list.
  for (QWidget* w : {static_cast<QWidget*>(fx.bar()->getButton()), static_cast<QWidget*>(fx.bar()->sendButton()),
                     static_cast<QWidget*>(fx.bar()->onButton()), static_cast<QWidget*>(fx.bar()->offButton()),
                     static_cast<QWidget*>(fx.bar()->testButton()), static_cast<QWidget*>(fx.bar()->purgeList())})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS}) EXPECT_TRUE(fx.enabled(id));
  // on line
  fx.state().m_bOnline = true;
  fx.refresh();
  for (int id : {ID_GET_PROJECT, ID_SEND_PROJECT, ID_UPGRADE_CONTROL_UNIT, ID_UPGRADE_PANEL})
    EXPECT_TRUE(fx.enabled(id)) << id;
  EXPECT_TRUE(fx.bar()->onButton()->isEnabled());
  EXPECT_TRUE(fx.bar()->testButton()->isEnabled());
  EXPECT_TRUE(fx.bar()->sendButton()->isEnabled());
}

TEST(MenuRules, DuringATransferTheFileCommandsTransfersAndUpgradesWait) {
  // Pass 0 puts 3 into m_nGetState and pass 1 puts it into m_nSendState, so each direction has to
  // block the commands by itself. A new frame in each pass keeps the first state out of the
  // second.
  for (int which = 0; which < 2; ++which) {
    RulesFrame fx;
    ASSERT_TRUE(fx.frame->startFirstProject(QString()));
    // Off line, the get, send and upgrade commands are disabled anyway, so the link must be on
    // line for the checks to show the effect of the transfer.
    fx.state().m_bOnline = true;
    (which ? fx.state().m_nSendState : fx.state().m_nGetState) = 3;
    fx.refresh();
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_GET_PROJECT,
                   ID_SEND_PROJECT, ID_UPGRADE_CONTROL_UNIT, ID_UPGRADE_PANEL, ID_FILE_MRU_FILE1})
      EXPECT_FALSE(fx.enabled(id)) << id;
    EXPECT_FALSE(fx.bar()->getButton()->isEnabled());
    EXPECT_TRUE(fx.bar()->onButton()->isEnabled()) << "run and stop stay available";
    // Both states return to 0 before fx goes out of scope, so the frame is not torn down with a
    // transfer still marked.
    fx.state().m_nGetState = fx.state().m_nSendState = 0;
  }
}

TEST(MenuRules, PrintReportsWaitsForAProjectAndTheToolbarButtonSaysSo) {
  RulesFrame fx;
  fx.refresh();
  EXPECT_FALSE(fx.frame->action(ID_FILE_PRINT)->isVisible());  // not in the short File menu
  auto* toolbarPrint = fx.frame->findChild<QAction*>("ID_FILE_PRINT_TOOLBAR");
  ASSERT_NE(toolbarPrint, nullptr);
  EXPECT_TRUE(toolbarPrint->isVisible());
  // The toolbar has a print action separate from the menu's. It stays enabled without a project so
  // that pressing it can explain what is missing.
  EXPECT_TRUE(toolbarPrint->isEnabled());
  {
    // The answerer must exist before trigger(), because the box is opened and answered within that
    // call; its text is checked directly afterwards.
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    toolbarPrint->trigger();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.titles()[0], "Unable to Print");
    EXPECT_EQ(boxes.texts()[0], "There is no project open.  Please open desired project and then select print.");
  }
  ASSERT_TRUE(fx.frame->startFirstProject(QString()));
  fx.refresh();
  EXPECT_TRUE(fx.frame->action(ID_FILE_PRINT)->isVisible());
  EXPECT_TRUE(fx.enabled(ID_FILE_PRINT));
}

TEST(MenuRules, TheShortcutsOfTheFileCommands) {
  RulesFrame fx;
  EXPECT_EQ(fx.frame->action(ID_FILE_NEW)->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(fx.frame->action(ID_FILE_OPEN)->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(fx.frame->action(ID_FILE_SAVE)->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(fx.frame->action(ID_FILE_PRINT)->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(fx.frame->action(ID_HELP_FINDER)->shortcut(), QKeySequence(Qt::Key_F1));
  // The literal holds the property to the number itself, not to whatever ID_FILE_NEW is defined
  // as.
  EXPECT_EQ(fx.frame->action(ID_FILE_NEW)->property("commandId").toInt(), 57600);
}

TEST(NoSerialPort, TheProgramStartsRunsAndShowsTheUnitOffline) {
  RulesFrame fx;  // COM1 stands for a device that does not exist here
  // An open link and an open port are separate facts: the link reports open here although the
  // device could not be opened.
  EXPECT_TRUE(fx.frame->linkOpen());
  EXPECT_FALSE(fx.frame->unit().portOpened());
  EXPECT_TRUE(fx.frame->connectionPane()->text().contains("not open (no such device)"));
  ASSERT_TRUE(fx.frame->startFirstProject(QString()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return fx.frame->unit().session().tickCount() >= 3; }, 10000))
      << "the heartbeat runs without a port";
  // Read after at least three ticks, so these checks show what the running heartbeat leaves behind
  // and not just the values at start.
  EXPECT_EQ(fx.frame->unit().session().view().stateText, "Unit is not Online");
  EXPECT_FALSE(fx.state().m_bOnline);
  EXPECT_FALSE(fx.frame->statusIconBar()->readyShown());
  EXPECT_FALSE(fx.enabled(ID_GET_PROJECT));
}
