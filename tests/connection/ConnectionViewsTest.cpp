// What the program shows of its connection without a unit: the permanent
// status bar field naming the device really used, the COM Port dialog's
// default, the connection log panel, and ON/OFF pictures that look different
// when the unit can take them and when it cannot.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tests/shell/ShellTestSupport.h"
#include "connection/ConnectionLogPanel.h"
#include "shell/CommandIds.h"
#include "shell/IconSet.h"
#include "shell/SerialPortList.h"
#include "shell/SettingsDialogs.h"
#include "shell/UnitCommandBar.h"

using namespace zelvane;

namespace {

QString Com1FromEnvironment() { return qEnvironmentVariable("SERIALBRIDGE_COM1"); }

TEST(ConnectionField, NamesTheDeviceReallyUsedAndOutlivesStatusTips) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  QLabel* pane = frame->connectionPane();
  ASSERT_NE(pane, nullptr);
  // The test's COM1 is a device named by SERIALBRIDGE_COM1 that is not there.
  const QString expected = QString("COM1 = %1: not open (no such device)").arg(Com1FromEnvironment());
  EXPECT_EQ(pane->text(), expected);
  EXPECT_NE(pane->toolTip().indexOf("is the adapter plugged in?"), -1) << pane->toolTip().toStdString();

  // Hovering a menu item shows its status tip; the connection stays in view.
  frame->show();
  QStatusTipEvent tip("Create a new project");
  QApplication::sendEvent(frame.get(), &tip);
  EXPECT_EQ(frame->statusBar()->currentMessage(), "Create a new project");
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(pane->text(), expected);
  QTest::qWait(450);  // a couple of heartbeats
  EXPECT_EQ(pane->text(), expected);

  // A device chosen in the COM Port dialog is the one named.
  std::array<QString, AppSettings::kComPorts> devices;
  devices[1] = fx.path("chosen-adapter");
  frame->applyComPort(2, devices);
  EXPECT_EQ(pane->text(), QString("COM2 = %1: not open (no such device)").arg(devices[1]));
}

TEST(ComPortDialog, DefaultEntryIsTheDeviceTheEnvironmentChose) {
  std::array<QString, 4> none;
  CComPortDlg dlg(1, none, {}, nullptr);
  auto* com1 = dlg.findChild<QComboBox*>("IDC_COM1_DEVICE");
  ASSERT_NE(com1, nullptr);
  EXPECT_EQ(com1->itemText(0), Com1FromEnvironment() + " (SERIALBRIDGE_COM1)");
  EXPECT_EQ(dlg.devices()[0], QString()) << "the default stays a default, not a stored choice";
}

TEST(ConnectionLogPanel, ViewMenuShowsTheStepsWithTheReason) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  frame->show();
  ConnectionLogPanel* panel = frame->connectionLogPanel();
  ASSERT_NE(panel, nullptr);
  QAction* toggle = frame->action(ID_VIEW_CONNECTION_LOG);
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(panel->isVisible()) << "first run: out of the way until asked for";
  toggle->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && panel->list()->count() > 0; }, 10000));
  const QString first = panel->list()->item(0)->text();
  EXPECT_NE(first.indexOf(QString("COM1 = %1 could not be opened: no such device").arg(Com1FromEnvironment())), -1)
      << first.toStdString();
  EXPECT_FALSE(panel->list()->item(0)->icon().isNull()) << "a problem is marked";
  EXPECT_FALSE(panel->accessibleName().isEmpty());
  EXPECT_FALSE(panel->list()->accessibleName().isEmpty());
  toggle->trigger();
  EXPECT_FALSE(panel->isVisible());
}

// The share of clearly coloured pixels in a picture.
double ColouredShare(const QImage& image) {
  int coloured = 0, all = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      ++all;
      coloured += c.hsvSaturation() > 40;
    }
  return all ? double(coloured) / all : 0;
}

TEST(RunButtons, AvailableAndUnavailableLookDifferentAtAGlance) {
  for (IconRole role : {IconRole::OnDark, IconRole::OffDark, IconRole::OnLit, IconRole::OffLit}) {
    const QImage available = icon(role).pixmap(28, QIcon::Normal).toImage();
    const QImage unavailable = icon(role).pixmap(28, QIcon::Disabled).toImage();
    EXPECT_GT(ColouredShare(available), 0.5) << "available: in the button's colour, role " << int(role);
    EXPECT_LT(ColouredShare(unavailable), 0.05) << "unavailable: no colour at all, role " << int(role);
  }
}

}  // namespace
