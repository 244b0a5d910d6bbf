// The splash, the program sheet, the network settings and scan, the firmware
// progress window and the link library's own messages.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "link/SerialBridge.h"
#include "model/MorletDoc.h"
#include "shell/NetworkScanDlg.h"
#include "shell/NetworkSettingsDlg.h"
#include "shell/ProgramSheet.h"
#include "shell/SplashDlg.h"
#include "session/UnitConnection.h"
#include "shell/UpgradeProgressDlg.h"

using namespace zelvane;

// Exercises the frame's smaller windows, some through a whole frame and some as dialogs
// constructed alone. Where a frame is used, FrameFixture supplies it, and settings the test needs
// are put in the store before makeFrame(). The network dialog talks to a FakeNetwork, whose public
// fields let a test set up the unit list and then see what the dialog asked for. Timed behaviour
// is awaited with qWaitFor, which keeps the event loop running and returns as soon as its
// condition holds.
TEST(Splash, ShownAtStartAndGoneAfterSixteenTicksOrAClick) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  ASSERT_NE(frame->splash(), nullptr);
  EXPECT_TRUE(frame->splash()->isVisible());
  // The splash is hidden and not deleted, so its pointer can still be followed afterwards. The
  // tick count below is a lower bound: going away sooner than 16 ticks fails.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->splash()->isVisible(); }, 15000));
  EXPECT_GE(frame->unit().session().tickCount(), 16u);

  auto again = fx.makeFrame();
  // Visibility is checked straight after the click, with no wait for ticks, so the click alone
  // must hide it.
  QTest::mouseClick(again->splash(), Qt::LeftButton);
  EXPECT_FALSE(again->splash()->isVisible());
}

TEST(ProgramSheet, TitledWithTheDescriptionWithOnlyOkAndMarkedOpen) {
  CMorletDoc doc;
  CProgram program(3);
  program.Initialize();
  program.m_strDescription = "Lid left";
  EXPECT_FALSE(CProgramSheet::isOpen());
  {
    // Construction alone marks the sheet open, without show(). The inner block ends its life, so
    // the last check sees the mark cleared by destruction.
    CProgramSheet sheet(doc, program);
    EXPECT_TRUE(CProgramSheet::isOpen());
    EXPECT_EQ(sheet.windowTitle(), "Lid left");
    ASSERT_EQ(sheet.tabs()->count(), 3);
    EXPECT_EQ(sheet.tabs()->tabText(0), "Pattern");
    EXPECT_EQ(sheet.tabs()->tabText(1), "Runup");
    EXPECT_EQ(sheet.tabs()->tabText(2), "Options");
    const auto buttons = sheet.findChild<QDialogButtonBox*>()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    // 0x26 is the ampersand, Qt's mnemonic marker, which can be part of a button's text.
    EXPECT_EQ(buttons[0]->text().remove(QChar(0x26)), "OK");
  }
  EXPECT_FALSE(CProgramSheet::isOpen());
}

namespace {
class FakeNetwork : public NetworkAccess {
 public:
  std::array<bool, 16> listed{};
  bool pc = true;
  // With ticksToAnswer at 3, the calls to scanTick() count it down to 2, 1 and 0, and the third
  // reports an answer. startScan() does not set it back, so a later scan would be answered on its
  // first tick.
  int scans = 0, beeps = 0, stops = 0, ticksToAnswer = 3, lit = 0;
  bool unitListed(int n) const override { return listed[n]; }
  void setUnitListed(int n, bool on) override { listed[n] = on; }
  bool pcControl() const override { return pc; }
  void startScan() override { ++scans; listed.fill(false); }
  // lit cycles through 0 to 4, so after 4 it starts again at 0.
  bool scanTick() override { lit = (lit + 1) % 5; return --ticksToAnswer <= 0; }
  int scanPlacesLit() const override { return lit; }
  void stopScan() override { ++stops; }
  void beep() override { ++beeps; }
};
}  // namespace

TEST(NetworkSettings, AddAndRemoveActAtOnceNamesOnlyOnOk) {
  FakeNetwork net;
  net.listed[3] = true;
  std::array<QString, 16> names;
  names[3] = "LINE A";
  {
    CNetworkSettingsDlg dlg(net, names, true);
    EXPECT_FALSE(dlg.addButton(3)->isEnabled());
    EXPECT_TRUE(dlg.removeButton(3)->isEnabled());
    EXPECT_TRUE(dlg.addButton(11)->isEnabled());
    dlg.removeButton(3)->click();
    dlg.addButton(11)->click();
    dlg.findChild<QLineEdit*>("IDC_UNIT_NAME_11")->setText("GLUE 2");
    // Rejecting comes after both clicks, which have already reached net through setUnitListed();
    // only the typed name is still pending.
    dlg.reject();
  }
  EXPECT_FALSE(net.listed[3]) << "the removal stays after Cancel";
  EXPECT_TRUE(net.listed[11]);
  CNetworkSettingsDlg dlg(net, names, false);
  dlg.findChild<QLineEdit*>("IDC_UNIT_NAME_11")->setText("GLUE 2");
  EXPECT_EQ(dlg.names()[11], "GLUE 2");
  // Unit 3 is no longer listed, yet its name is still returned: names are kept apart from the list
  // of units.
  EXPECT_EQ(dlg.names()[3], "LINE A");
  EXPECT_FALSE(dlg.pcOnPowerUp());
}

TEST(NetworkSettings, ScanAnimatesUntilAUnitAnswersThenBeeps) {
  FakeNetwork net;
  CNetworkSettingsDlg dlg(net, {}, true);
  dlg.show();
  dlg.scanButton()->click();
  EXPECT_EQ(net.scans, 1);
  ASSERT_NE(dlg.scanWindow(), nullptr);
  EXPECT_TRUE(dlg.scanWindow()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return net.beeps == 1; }, 5000));
  EXPECT_FALSE(dlg.scanWindow()->isVisible());
  FakeNetwork panel;
  // pc is cleared before the dialog is built, so the scan button must be disabled from the start.
  panel.pc = false;
  CNetworkSettingsDlg underPanel(panel, {}, true);
  EXPECT_FALSE(underPanel.scanButton()->isEnabled());
}

TEST(NetworkSettings, TheFramesUnitSelectorFollowsTheListedUnits) {
  FrameFixture fx;
  // Store keys count from 1 but the selector shows a hexadecimal digit counted from 0: Engine1
  // becomes 0, Engine4 becomes 3 and Engine12 becomes B, which is 11. Engine4 has no name, so its
  // text ends after the two spaces.
  fx.store->setValue("Network/Engine1Present", 1);
  fx.store->setValue("Network/Engine1Name", "LINE A");
  fx.store->setValue("Network/Engine4Present", 1);
  fx.store->setValue("Network/Engine12Present", 1);
  fx.store->setValue("Network/Engine12Name", "GLUE 2");
  auto frame = fx.makeFrame();
  auto* selector = frame->findChild<QComboBox*>("IDC_UNIT_SELECT");
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->count(), 3);
  EXPECT_EQ(selector->itemText(0), "0  LINE A");
  EXPECT_EQ(selector->itemText(1), "3  ");
  EXPECT_EQ(selector->itemText(2), "B  GLUE 2");
  EXPECT_EQ(selector->currentIndex(), -1) << "no unit selected until the handshake";
}

TEST(UpgradeProgress, EscapeAndCancelAskTheFrameToStop) {
  CUpgradeProgressDlg dlg;
  int cancels = 0;
  QObject::connect(&dlg, &CUpgradeProgressDlg::cancelRequested, [&] { ++cancels; });
  showActive(&dlg);
  // The percentage arrives as finished text, here 1280 of 9200 rounded to 14%, and the label must
  // show it unchanged.
  dlg.showProgress("Firmware Upgrade In Progress - Control Unit", "1280", "9200", "14%");
  EXPECT_EQ(dlg.windowTitle(), "Firmware Upgrade In Progress - Control Unit");
  EXPECT_EQ(dlg.findChild<QLabel*>("UpgradePercent")->text(), "14%");
  QTest::keyClick(&dlg, Qt::Key_Escape);
  dlg.findChild<QPushButton*>("UpgradeCancel")->click();
  // One request comes from Escape and one from the button, so both must raise the same signal.
  EXPECT_EQ(cancels, 2);
}

TEST(LinkMessages, TheLibrarysMessagesAreShownWithoutHoldingItsThread) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  // An unknown command code: the library reports "OOPS!" and returns at once.
  EXPECT_EQ(CCommand(5, 0), 0);
  EXPECT_TRUE(boxes.texts().isEmpty()) << "the box comes later, on the UI thread";
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.titles().size() == 1; }, 10000));
  // value(0) gives an empty string when no box came, which matters because the failed wait above
  // would not end the test.
  EXPECT_EQ(boxes.titles().value(0), "OOPS!");
}
