// The small dialogs: presets, results and their field validation.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/AboutDlg.h"
#include "shell/ProjectDialogs.h"
#include "shell/SerialPortList.h"
#include "shell/SettingsDialogs.h"
#include "session/UnitConnection.h"

using namespace zelvane;

TEST(ComPortDialog, ShowsThePresetPortAndEachPortsDevice) {
  // The devices are listed by port from index 0, so the third entry belongs to COM3, and an empty
  // entry stands for the port's default device.
  CComPortDlg dlg(3, {"", "", "/dev/ttyUSB1", ""}, {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyACM0"});
  EXPECT_TRUE(dlg.findChild<QRadioButton*>("IDC_COM3")->isChecked());
  EXPECT_EQ(dlg.comPort(), 3);
  auto* com1 = dlg.findChild<QComboBox*>("IDC_COM1_DEVICE");
  // The default entry names the device COM1 really opens (the tests point it
  // elsewhere with SERIALBRIDGE_COM1).
  EXPECT_TRUE(com1->currentText().startsWith(qEnvironmentVariable("SERIALBRIDGE_COM1")));
  EXPECT_EQ(dlg.findChild<QComboBox*>("IDC_COM3_DEVICE")->currentText(), "/dev/ttyUSB1");
  // choose another device for COM 1 and another port
  com1->setCurrentIndex(com1->findText("/dev/ttyACM0"));
  dlg.findChild<QRadioButton*>("IDC_COM1")->setChecked(true);
  EXPECT_EQ(dlg.comPort(), 1);
  const auto devices = dlg.devices();
  EXPECT_EQ(devices[0], "/dev/ttyACM0");
  // COM2 was left on its default entry, which comes back as an empty string and not as the device
  // path it stands for.
  EXPECT_EQ(devices[1], "");
  EXPECT_EQ(devices[2], "/dev/ttyUSB1");
}

TEST(ComPortDialog, ATypedPathIsTakenAsWritten) {
  CComPortDlg dlg(1, {}, {});
  auto* com2 = dlg.findChild<QComboBox*>("IDC_COM2_DEVICE");
  // The text is put in the edit field without picking a list entry, and with no devices found the
  // path cannot be in the list either.
  com2->setEditText("/tmp/unit-link");
  EXPECT_EQ(dlg.devices()[1], "/tmp/unit-link");
}

TEST(ComPortDialog, ChangingThePortReopensTheLinkAtOnce) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  // The count is compared with its value at this point, so links opened while the frame was made
  // do not matter.
  const int opens = frame->linkOpenCount();
  frame->applyComPort(3, {});
  EXPECT_EQ(frame->linkOpenCount(), opens + 1);
  EXPECT_TRUE(frame->linkOpen());
  EXPECT_EQ(frame->settings().comPort, 3);
  frame->applyComPort(3, {});  // OK without a change reopens as well
  EXPECT_EQ(frame->linkOpenCount(), opens + 2);
}

TEST(SerialDevices, ListsTheSerialKindsAndStableNames) {
  QTemporaryDir dev;
  QDir(dev.path()).mkpath("serial/by-id");
  // These are ordinary files, so the names alone decide. "tty0" and "null" must be left out, and
  // "ttyS10" comes before "ttyS2" here because sorting as plain text would put them in that order,
  // while the expected list goes by number.
  for (const char* name : {"ttyS0", "ttyS10", "ttyS2", "ttyUSB0", "ttyACM0", "tty0", "null",
                           "serial/by-id/usb-FTDI_cable-if00"}) {
    QFile f(dev.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QStringList found = listSerialDevices(dev.path());
  const QStringList expected{dev.filePath("ttyUSB0"), dev.filePath("ttyACM0"), dev.filePath("ttyS0"),
                             dev.filePath("ttyS2"), dev.filePath("ttyS10"),
                             dev.filePath("serial/by-id/usb-FTDI_cable-if00")};
  EXPECT_EQ(found, expected);
  // The default is the device the link really opens: the environment's
  // choice where there is one (the tests set COM1..COM4), else the platform's.
  EXPECT_EQ(defaultDeviceFor(1), qEnvironmentVariable("SERIALBRIDGE_COM1"));
  // Port 5 is beyond the four set by the tests, so the platform's name applies. Those names count
  // from 0, which makes port 5 "ttyS4".
  EXPECT_EQ(defaultDeviceFor(5), "/dev/ttyS4");
}

TEST(OptionsDialog, CancelChangesNothing) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  // Queued before onOptions, because that call stays in the dialog's own event loop until the
  // dialog closes. The timer fires inside that loop, when the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QCheckBox*>("IDC_AUDIBLE_ALARM")->setChecked(false);
    dlg->reject();
  });
  frame->onOptions();
  EXPECT_TRUE(frame->settings().audibleAlarm);
  // The second round presses OK, to show that a change does arrive when it is accepted. It also
  // shows that the box unchecked before Cancel was not remembered, as the audible alarm is still
  // on afterwards.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QCheckBox*>("IDC_AUTO_LOAD")->setChecked(false);
    dlg->accept();
  });
  frame->onOptions();
  EXPECT_FALSE(frame->settings().autoLoad);
  EXPECT_TRUE(frame->settings().audibleAlarm);
}

// The pace is on by default; unchecking it brings back one step per heartbeat.
TEST(OptionsDialog, PaceChoiceReachesTheSession) {
  FrameFixture fx;
  auto frame = fx.makeFrame();
  EXPECT_EQ(frame->unit().session().pace(), Pace::Answers);
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* paced = dlg->findChild<QCheckBox*>("IDC_ANSWER_PACED");
    ASSERT_NE(paced, nullptr);
    EXPECT_TRUE(paced->isChecked());
    paced->setChecked(false);
    dlg->accept();
  });
  frame->onOptions();
  // The setting has the opposite sense of the check box: unchecking the box turns steadyPace on.
  EXPECT_TRUE(frame->settings().steadyPace);
  EXPECT_EQ(frame->unit().session().pace(), Pace::Steady);
}

TEST(NewProgramDialog, NumberMustBeBetween1And49) {
  // One below the range, one above it and no number at all.
  for (const char* number : {"0", "50", ""}) {
    CNewProgramDlg dlg(1, "Box");
    showActive(&dlg);
    auto* edit = dlg.findChild<QLineEdit*>("IDC_PROGRAM_NUMBER");
    edit->setText(number);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    // Validation runs inside accept, which shows the message and returns with the dialog still
    // open.
    dlg.accept();
    EXPECT_EQ(boxes.texts(), QStringList{"Please enter an integer between 1 and 49."}) << number;
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(edit->window()->focusWidget(), edit);
  }
  // The upper limit itself is accepted. No answerer is running, so an unexpected message would
  // block here.
  CNewProgramDlg dlg(1, "Box");
  dlg.findChild<QLineEdit*>("IDC_PROGRAM_NUMBER")->setText("49");
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.number(), 49);
  EXPECT_EQ(dlg.description(), "Box");
}

TEST(NewProgramDialog, DescriptionAtMost64Characters) {
  // One character over the limit, and a valid program number so that the description alone can be
  // refused.
  CNewProgramDlg dlg(5, QString(65, 'd'));
  dlg.show();
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  dlg.accept();
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter no more than 64 characters."});
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST(CopyProgramDialog, OffersOneToTheNextFreeNumber) {
  // The list runs from 1 to the next free number, which is also preselected: next 5 gives five
  // entries with "5" chosen. With -1, no free number, all 49 are offered and the last one is
  // selected.
  struct Case {
    int next, count;
    QString selected;
  } cases[] = {{5, 5, "5"}, {1, 1, "1"}, {-1, 49, "49"}};
  for (const Case& c : cases) {
    CCopyProgramDlg dlg(c.next, "Copy");
    EXPECT_EQ(dlg.destinationList()->count(), c.count);
    EXPECT_EQ(dlg.destination(), c.selected);
    // The list starts at 1, so program 0 is not offered as a destination.
    EXPECT_EQ(dlg.destinationList()->itemText(0), "1");
  }
}

TEST(LimitsDialog, RefusesAMaximumBelowOne) {
  CLimitsDlg dlg(0, 100, "mm", "mm");
  showActive(&dlg);
  dlg.findChild<QLineEdit*>("IDC_MAX")->setText("0.5");
  MessageBoxAnswerer boxes({QMessageBox::Ok});
  dlg.accept();
  EXPECT_EQ(boxes.texts(), QStringList{"Please enter a number between 1 and 10000."});
  EXPECT_EQ(dlg.focusWidget(), dlg.findChild<QLineEdit*>("IDC_MAX"));
  // The same dialog is corrected and accepted again, which shows that a refusal leaves it usable.
  // The fraction must survive, as the limit is not a whole number.
  dlg.findChild<QLineEdit*>("IDC_MAX")->setText("250.5");
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(dlg.maxValue(), 250.5);
}

TEST(AboutBox, ShowsMemoryAndFreeDiskIn64Bits) {
  const auto kb = physicalMemoryKb();
  // Fatal, because the value is dereferenced below.
  ASSERT_TRUE(kb.has_value());
  EXPECT_GT(*kb, 0u);
  EXPECT_EQ(memoryText(), QString("%1 KB").arg(*kb));
  EXPECT_TRUE(freeDiskText(QDir::tempPath()).contains(" KB Free on "));
  // A folder that does not exist gives a word instead of a size of 0 KB, which would read as a
  // full disk.
  EXPECT_EQ(freeDiskText("/nonexistent/dir/for/sure"), "Unavailable");
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), "About Zelvane");
  EXPECT_EQ(about.findChild<QLabel*>("AboutVersion")->text(), "Zelvane Version 5.00 ");
}
