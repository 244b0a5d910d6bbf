/*
 * Shows and stores the second setup page, whose values live in two places: the line speeds and the
 * re-enable mode in the project document, the options and remote inputs and outputs in control
 * bytes reached through the link. onSetActive() fills the widgets from both, and store() checks
 * the speeds and writes everything back. Clicks on the options and remote settings store at once,
 * while the speeds and the re-enable choice wait for the next store(). Speeds are kept in 0.1
 * m/min and shown in m/min or ft/min.
 */
#include "shell/Info2Page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "model/Conversions.h"
#include "model/MorletDoc.h"
#include "shell/FieldValidation.h"
#include "shell/IconSet.h"
#include "shell/SetupLink.h"
#include "shell/SetupPageWidgets.h"

namespace zelvane {
namespace {

// Upper limits for both speed fields, chosen by the units in use. 300 m/min is about 984 ft/min,
// so the two allow nearly the same range.
constexpr double kMaxMetricSpeed = 300;   // m/min
constexpr double kMaxEnglishSpeed = 990;  // ft/min

// The tiny allowance keeps 25.3 * 10 from becoming 252.
uint16_t dropFraction(double v) { return static_cast<uint16_t>(std::clamp(v + 1e-6, 0.0, 65535.0)); }
// Sets or clears one flag and leaves the other bits alone: 0b0101 with bit 0b0100 off gives
// 0b0001.
uint8_t withBit(uint8_t byte, uint8_t bit, bool on) { return on ? uint8_t(byte | bit) : uint8_t(byte & ~bit); }

}  // namespace

CInfo2Page::CInfo2Page(CMorletDoc& doc, SetupLink& link, QWidget* parent)
    : ProjectPage("More Setup", doc, parent), m_link(link) {
  setObjectName("MoreSetupPage");
  auto* grid = new QGridLayout(this);
  auto* options = new QGroupBox("Unit Options", this);
  auto* optionsLayout = new QVBoxLayout(options);
  m_latch = new QCheckBox("Enable warnings latch feature", options);
  m_latch->setObjectName("IDC_LATCH");
  m_remoteRecall = new QCheckBox("Enable remote recall of programs", options);
  m_remoteRecall->setObjectName("IDC_REMOTE_RECALL");
  m_purgeHammer = new QCheckBox("Enable Purge Hammer", options);
  m_purgeHammer->setObjectName("IDC_PURGE_HAMMER");
  for (QCheckBox* c : {m_latch, m_remoteRecall, m_purgeHammer}) {
    optionsLayout->addWidget(c);
    // clicked comes from the user's clicks and not from setChecked(), so filling the page in
    // onSetActive() does not store half-loaded values.
    connect(c, &QCheckBox::clicked, this, [this] { store(); });
  }
  // The page reads and writes these in the unit's control block; a
  // technician who saves the project must not expect them in the file.
  auto* unitSettings = new QLabel(
      "These options and the remote inputs and outputs are settings of the unit, not of the project: they are "
      "not saved in the project file.",
      options);
  unitSettings->setObjectName("IDC_UNIT_SETTINGS_NOTE");
  unitSettings->setWordWrap(true);
  optionsLayout->addWidget(unitSettings);
  grid->addWidget(options, 0, 0, 1, 2);
  grid->addWidget(radioGroup(this, "Remote Inputs", {"Unit Disable", "Purge All", "Purge Select", "Reset Palletizing"},
                             {"IDC_IN_DISABLE", "IDC_IN_PURGE_ALL", "IDC_IN_PURGE_SELECT", "IDC_IN_RESET_PALLET"},
                             &m_remoteInputs), 1, 0);
  // A doubled && is shown as a single ampersand; a single one would mark a keyboard shortcut.
  grid->addWidget(radioGroup(this, "Remote Outputs",
                             {"Low Line Speed && Fault/Warning", "Warning && Fault", "Run && Ready",
                              "No Warning or Fault"},
                             {"IDC_OUT_LOW_SPEED", "IDC_OUT_WARN_FAULT", "IDC_OUT_RUN_READY", "IDC_OUT_NONE"},
                             &m_remoteOutputs), 1, 1);
  connect(m_remoteInputs, &QButtonGroup::idClicked, this, [this] { store(); });
  connect(m_remoteOutputs, &QButtonGroup::idClicked, this, [this] { store(); });

  auto* speeds = new QGroupBox("Low Line Speed", this);
  auto* speedGrid = new QGridLayout(speeds);
  m_alarmSpeed = new QLineEdit(speeds);
  m_alarmSpeed->setObjectName("IDC_ALARM_SPEED");
  m_disableSpeed = new QLineEdit(speeds);
  m_disableSpeed->setObjectName("IDC_DISABLE_SPEED");
  m_alarmUnit = new QLabel(speeds);
  m_alarmUnit->setObjectName("IDC_ALARM_UNIT");
  m_disableUnit = new QLabel(speeds);
  m_disableUnit->setObjectName("IDC_DISABLE_UNIT");
  speedGrid->addWidget(new QLabel("Enable Alarm Below", speeds), 0, 0);
  speedGrid->addWidget(m_alarmSpeed, 0, 1);
  speedGrid->addWidget(m_alarmUnit, 0, 2);
  speedGrid->addWidget(new QLabel("Disable Outputs Below", speeds), 1, 0);
  speedGrid->addWidget(m_disableSpeed, 1, 1);
  speedGrid->addWidget(m_disableUnit, 1, 2);
  grid->addWidget(speeds, 2, 0);
  auto* reenableBox = radioGroup(this, "Re-Enable Outputs On:", {"Current Product", "Next Product Past Trigger"},
                                 {"IDC_REENABLE_CURRENT", "IDC_REENABLE_NEXT"}, &m_reenable);
  m_reenablePicture = new QLabel(reenableBox);
  m_reenablePicture->setObjectName("IDC_REENABLE_PICTURE");
  reenableBox->layout()->addWidget(m_reenablePicture);
  grid->addWidget(reenableBox, 2, 1);
  // A click here only changes the picture; the choice reaches the document when store() next runs.
  connect(m_reenable, &QButtonGroup::idClicked, this, [this] { showReenablePicture(); });
  showUnitLabels();
}

// Asked of the link each time rather than remembered, so a change of units takes effect at the
// next onSetActive() or store().
bool CInfo2Page::english() const { return m_link.units() == CMorletDoc::kEnglish; }

void CInfo2Page::showUnitLabels() {
  const QString unit = english() ? "ft/min" : "m/min";
  m_alarmUnit->setText(unit);
  m_disableUnit->setText(unit);
}

void CInfo2Page::showReenablePicture() {
  // With no button checked checkedId() is -1, which shows the picture for the current product.
  const bool next = m_reenable->checkedId() == 1;
  m_reenablePicture->setPixmap(picture(next ? "reenable_next" : "reenable_current", QSize(120, 60)));
  m_reenablePicture->setProperty("picture", next ? "next" : "current");
}

void CInfo2Page::onSetActive() {
  const CMorletDoc& doc = document();
  showUnitLabels();
  // The document may hold a fraction of 0.1 m/min, which is dropped for display: 83.5 becomes 83
  // and is shown as 8.3 m/min.
  const uint16_t disable = dropFraction(doc.m_fDisableSpeed);
  if (english()) {
    m_alarmSpeed->setText(QString::number(DmMinToFtMin(doc.m_wAlarmSpeed)));
    m_disableSpeed->setText(QString::number(DmMinToFtMin(disable)));
  } else {
    m_alarmSpeed->setText(QString::number(doc.m_wAlarmSpeed / 10.0));
    m_disableSpeed->setText(QString::number(disable / 10.0));
  }
  const uint8_t b0 = m_link.controlByte(0);
  m_latch->setChecked(b0 & kCbWarningsLatch);
  m_remoteRecall->setChecked(b0 & kCbRemoteRecall);
  m_purgeHammer->setChecked(b0 & kCbPurgeHammer);
  checkRadio(m_remoteOutputs, m_link.controlByte(kCbRemoteOutputs));
  checkRadio(m_remoteInputs, m_link.controlByte(kCbRemoteInputs));
  // Any mode other than zero selects the second button.
  checkRadio(m_reenable, doc.m_wReenableMode ? 1 : 0);
  // idClicked reports clicks only, so the picture has to be brought in line here after the button
  // was set by the program.
  showReenablePicture();
}

// Both speeds are checked before anything is written, so a false result leaves the document and
// the control bytes as they were. The method reads every widget on the page, whichever one was
// clicked.
bool CInfo2Page::store() {
  const double maxSpeed = english() ? kMaxEnglishSpeed : kMaxMetricSpeed;
  double alarm = 0, disable = 0;
  if (!validateNumber(m_alarmSpeed, 0, maxSpeed, &alarm)) return false;
  if (!validateNumber(m_disableSpeed, 0, maxSpeed, &disable)) return false;
  CMorletDoc& doc = document();
  // Both speeds as the document keeps them, in 0.1 m/min.
  double alarmDm, disableDm;
  if (english()) {
    // In English units only whole ft/min count: 82.9 is taken as 82 before it is converted.
    alarmDm = FtMinToDmMin(dropFraction(alarm));
    disableDm = FtMinToDmMin(dropFraction(disable));
  } else {
    alarmDm = alarm * 10;
    disableDm = disable * 10;
  }
  const uint16_t reenable = m_reenable->checkedId() == 1 ? 1 : 0;
  // Must come before the assignments below, which overwrite the old values. A speed counts as
  // changed only when it differs by more than one step of 0.1 m/min, which leaves room for
  // rounding between units: with 253 stored, 25.5 m/min gives 255 and marks the project as
  // modified.
  if (std::abs(doc.m_wAlarmSpeed - alarmDm) > 1 || std::abs(doc.m_fDisableSpeed - disableDm) > 1 ||
      reenable != doc.m_wReenableMode) {
    doc.SetModifiedFlag(true);
    m_link.markSendPending();
  }
  doc.m_wAlarmSpeed = dropFraction(alarmDm);
  // In metric units the disable speed keeps its fraction, so 8.35 m/min is stored as 83.5; in
  // English units the converted value is cut to a whole step. The alarm speed is a whole number in
  // both cases.
  doc.m_fDisableSpeed = english() ? static_cast<float>(dropFraction(disableDm)) : static_cast<float>(disableDm);
  doc.m_wReenableMode = reenable;
  // Byte 0 is read, changed and written back, so that bits which this page does not show keep
  // their values.
  uint8_t b0 = m_link.controlByte(0);
  b0 = withBit(b0, kCbWarningsLatch, m_latch->isChecked());
  b0 = withBit(b0, kCbRemoteRecall, m_remoteRecall->isChecked());
  b0 = withBit(b0, kCbPurgeHammer, m_purgeHammer->isChecked());
  m_link.setControlByte(0, b0);
  // With no button checked the id is -1, which would turn into 255 as a byte; it is stored as 0
  // instead. The same applies to the inputs below.
  m_link.setControlByte(kCbRemoteOutputs, static_cast<uint8_t>(qMax(0, m_remoteOutputs->checkedId())));
  m_link.setControlByte(kCbRemoteInputs, static_cast<uint8_t>(qMax(0, m_remoteInputs->checkedId())));
  return true;
}

}  // namespace zelvane
