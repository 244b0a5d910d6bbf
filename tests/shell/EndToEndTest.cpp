// The program against the simulated unit on a pseudo-terminal, through the
// real link library: handshake, automatic get, send, run and stop, purge and
// the fault alarm, and a firmware upgrade from the menu, as a technician would
// meet them.
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "exchange/StationMap.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/FrameHost.h"
#include "shell/StatusIconBar.h"
#include "shell/TransferStatusDlg.h"
#include "shell/UnitCommandBar.h"
#include "session/UnitConnection.h"
#include "shell/UpgradeProgressDlg.h"
#include "tests/operation/FirmwareTestFiles.h"
#include "tests/shell/UnitsimQProcess.h"

using zelvane::testing::Unitsim;

using namespace zelvane;

TEST(EndToEnd, OnlineGetSendRunPurgeAndFaultAlarmWithTheSimulatedUnit) {
  FrameFixture fx;
  const QString link = fx.path("unit-link");
  Unitsim unit;
  ASSERT_TRUE(unit.start(link, 3)) << "unitsim must be built beside the tests";
  fx.store->setValue("Settings/COM1Device", link);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->unit().portOpened());
  ASSERT_TRUE(frame->startFirstProject(QString()));
  MessageBoxAnswerer unexpected;  // any box here is a failure, answered so nothing hangs
  const LinkState& s = frame->unit().session().state();

  // Watch the Transfer Status window the whole time.
  bool transferShown = false;
  int highestProgress = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (CTransferStatusDlg* dlg = frame->transferWindow(); dlg && dlg->isVisible()) {
      transferShown = true;
      highestProgress = std::max(highestProgress, dlg->progressBar()->value());
    }
  });
  watch.start(20);

  // Handshake, then the automatic get of the unit's project into a new window.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bOnline; }, 30000)) << "no handshake";
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bProjectObtained && !s.transferActive(); }, 40000))
      << "the automatic get did not finish";
  EXPECT_EQ(frame->unit().transfer().outcome(), TransferOutcome::Complete);
  ASSERT_EQ(frame->projects().size(), 1);
  CChildFrame* project = frame->activeProject();
  EXPECT_EQ(project->windowTitle() == "Project1", false) << "a new window holds the unit's project";
  EXPECT_EQ(project->document().m_programs.size(), 4u);  // the factory program and 3 more
  EXPECT_TRUE(transferShown);
  // 3 programs, the setup and the fault log; the last step hides the window as it counts.
  EXPECT_EQ(frame->transferWindow()->progressBar()->maximum(), 3 + 2);
  EXPECT_GE(highestProgress, 3 + 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->transferWindow()->isVisible(); }, 10000))
      << "the window goes once the get is done";
  EXPECT_TRUE(frame->action(ID_SEND_PROJECT)->isEnabled());

  // Send Project To Unit sends an edited program back.
  project->document().m_programs[2].m_strDescription = "SENT BACK";
  transferShown = false;
  frame->action(ID_SEND_PROJECT)->trigger();
  EXPECT_TRUE(s.m_nSendState != 0 || frame->unit().transfer().outcome() == TransferOutcome::Complete);
  EXPECT_FALSE(frame->action(ID_FILE_NEW)->isEnabled()) << "file commands wait for the transfer";
  EXPECT_FALSE(frame->action(ID_GET_PROJECT)->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.transferActive(); }, 60000)) << "the send did not finish";
  EXPECT_EQ(frame->unit().transfer().outcome(), TransferOutcome::Complete) << unexpected.texts().join(" | ").toStdString();
  EXPECT_TRUE(unit.command("dump programs").contains("SENT BACK")) << "complete means stored";
  EXPECT_TRUE(transferShown);
  EXPECT_TRUE(frame->action(ID_FILE_NEW)->isEnabled());

  // Run and Stop reach the unit.
  UnitCommandBar* bar = frame->unitCommandBar();
  ASSERT_TRUE(bar->onButton()->isEnabled());
  QTest::mouseClick(bar->onButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return unit.status()["running"].toBool(); }, 10000)) << "Run";
  EXPECT_EQ(bar->runStateLabel()->text(), "Unit Running");
  QTest::mouseClick(bar->offButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !unit.status()["running"].toBool(); }, 10000)) << "Stop";

  // Purge gun 2 while Test is held; released, the bits clear again.
  bar->purgeList()->setCurrentIndex(2);
  bar->testButton()->setDown(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return unit.status()["purgeBits"].toInt() == 0x30; }, 10000)) << "purge";
  bar->testButton()->setDown(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return unit.status()["purgeBits"].toInt() == 0; }, 10000)) << "release";

  // A fault raised in the unit lights the alert lamp and beeps.
  const int beepsBefore = frame->host().beeps();
  EXPECT_FALSE(frame->statusIconBar()->alertShown());
  EXPECT_EQ(unit.command("fault 3"), "ok");
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->statusIconBar()->alertShown(); }, 10000)) << "alert lamp";
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->host().beeps() > beepsBefore + 1; }, 15000)) << "alarm";

  // Nothing was asked or told.
  EXPECT_TRUE(unexpected.texts().isEmpty()) << unexpected.texts().join(" | ").toStdString();
  watch.stop();
  for (CChildFrame* p : frame->projects()) p->document().SetModifiedFlag(false);
  EXPECT_TRUE(frame->close());
  EXPECT_FALSE(frame->linkOpen());
}


// Upgrade > Main Control Unit from the menu: the question, the progress
// window counting the file's characters, the success message, and the unit
// holding the file's bytes.
TEST(EndToEnd, ControlUnitUpgradeFromTheMenu) {
  FrameFixture fx;
  const QString link = fx.path("unit-link");
  Unitsim unit;
  ASSERT_TRUE(unit.start(link, 0));
  fx.store->setValue("Settings/COM1Device", link);
  fx.store->setValue("Settings/AutoLoad", 0);
  // Looked for beside the program first, then in the folder it started in.
  const std::string text = zelvane::testing::FirmwareText(40);
  {
    QFile file(fx.path("U900101.HEX"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
  }
  ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/U900101.HEX"));
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->startFirstProject(QString()));
  const LinkState& s = frame->unit().session().state();
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bOnline; }, 30000)) << "no handshake";
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->action(ID_UPGRADE_CONTROL_UNIT)->isEnabled(); }, 15000));

  MessageBoxAnswerer answers({QMessageBox::Yes});
  int highestSent = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    CUpgradeProgressDlg* dlg = frame->upgradeWindow();
    if (dlg && dlg->isVisible())
      highestSent = std::max(highestSent, dlg->findChild<QLabel*>("UpgradeSent")->text().toInt());
  });
  watch.start(20);
  frame->action(ID_UPGRADE_CONTROL_UNIT)->trigger();
  frame->action(ID_SEND_PROJECT)->trigger();
  EXPECT_FALSE(s.transferActive()) << "no transfer while the upgrade runs";
  const FirmwareUpgrade& upgrade = frame->unit().upgrade();
  ASSERT_TRUE(QTest::qWaitFor([&] { return upgrade.outcome() != UpgradeOutcome::Running; }, 120000));
  watch.stop();
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Succeeded) << answers.texts().join(" | ").toStdString();
  EXPECT_EQ(answers.titles(), (QStringList{"Verify Upgrade", "Firmware Upgrade Successful"}));
  EXPECT_GT(highestSent, 0) << "the progress window counted";
  EXPECT_FALSE(frame->upgradeWindow() && frame->upgradeWindow()->isVisible()) << "and went away";

  // The unit's firmware is the file's data, record by record.
  const QJsonObject firmware = QJsonDocument::fromJson(unit.command("dump firmware")).object();
  const QJsonArray runs = firmware["runs"].toArray();
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].toObject()["address"].toInt(), 0x400000);
  const QByteArray held = QByteArray::fromHex(runs[0].toObject()["data"].toString().toLatin1());
  ASSERT_GE(held.size(), 40 * 16);
  for (int r = 0; r < 40; ++r) {
    const QByteArray record = QByteArray::fromHex(QByteArray::fromStdString(text.substr(std::size_t(r) * 46 + 10, 32)));
    ASSERT_EQ(held.mid(r * 16, 16), record) << "record " << r;
  }
  for (CChildFrame* p : frame->projects()) p->document().SetModifiedFlag(false);
  EXPECT_TRUE(frame->close());
}
