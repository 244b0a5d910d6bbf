// The Monitor's controls and their arrangement, top to bottom as the
// operator reads them: state, remote and speed; the two triggers; faults and
// warnings; firmware version and the hidden service buttons.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "monitor/MonitorDlg.h"
#include "monitor/MonitorHost.h"

namespace zelvane {

namespace {

// The object name lets other code look the label up with findChild, and the accessible name tells
// a screen reader what the bare number means. Sunken labels get a 70 pixel minimum because they
// start empty and would otherwise give the layout almost no width.
QLabel* valueLabel(QWidget* parent, const char* name, const QString& accessible, bool sunken) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAccessibleName(accessible);
  if (sunken) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(70);
  }
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// No picture is set here. The fixed size makes the layout reserve 32 by 32 pixels while the lamp
// is still blank, so nothing moves when a picture arrives.
QLabel* lampLabel(QWidget* parent, const char* name, const QString& accessible) {
  auto* lamp = new QLabel(parent);
  lamp->setObjectName(name);
  lamp->setAccessibleName(accessible);
  lamp->setFixedSize(32, 32);
  return lamp;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name, const QString& tip = {}) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Works on a copy because remove() edits in place: "View Log..." is announced as "View Log"
  // while the button keeps its dots. Captions that say too little when spoken get a new accessible
  // name from the caller afterwards.
  b->setAccessibleName(QString(text).remove("...").remove("&"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one of
  // them.
  b->setAutoDefault(false);
  if (!tip.isEmpty()) b->setToolTip(tip);
  return b;
}

// A caption that leaves room at its start for a small picture placed over
// the group box's frame, as the trigger and alarm groups show.
QGroupBox* groupWithPicture(QWidget* parent, const QString& caption, QLabel*& picture, const char* pictureName,
                            const QString& pictureAccessible) {
  auto* group = new QGroupBox("       " + caption, parent);
  picture = new QLabel(group);
  picture->setObjectName(pictureName);
  picture->setAccessibleName(pictureAccessible);
  picture->setFixedSize(16, 16);
  // The picture belongs to no layout, so this position holds when the group is resized. It covers
  // pixels 8 to 23, which the seven spaces before the caption must clear.
  picture->move(8, 0);
  return group;
}

}  // namespace

// Takes the zero-based index of the control arrays, so only 0 and 1 are valid, while names and
// texts use n, which is one higher: index 0 builds "Trigger1Rate" and "Trigger 1 product rate".
// The group is returned unplaced, and the caller adds it to a layout.
QGroupBox* CMonitorDlg::buildTrigger(int t) {
  const int n = t + 1;
  QLabel* picture = nullptr;
  const QByteArray prefix = QByteArray("Trigger") + QByteArray::number(n);
  QGroupBox* group = groupWithPicture(this, QString("Trigger %1").arg(n), picture, prefix + "Picture",
                                      QString("Trigger %1").arg(n));
  group->setObjectName(prefix + "Group");
  picture->setPixmap(m_host.picture(MonitorPicture::Trigger).pixmap(16, 16));
  auto* grid = new QGridLayout(group);
  m_rate[t] = valueLabel(group, prefix + "Rate", QString("Trigger %1 product rate").arg(n), true);
  m_count[t] = valueLabel(group, prefix + "Count", QString("Trigger %1 product count").arg(n), true);
  m_clearCount[t] = button(group, "Clear", prefix + "ClearCount", QString("Clear the Product Count for Trigger %1").arg(n));
  // Replaces the plain "Clear" that button() derived from the caption, since three buttons in the
  // window show that same word.
  m_clearCount[t]->setAccessibleName(QString("Clear trigger %1 count").arg(n));
  m_gluedLabel[t] = new QLabel("Glued:", group);
  m_glued[t] = valueLabel(group, prefix + "Glued", QString("Trigger %1 glued").arg(n), false);
  m_skippedLabel[t] = new QLabel("Skipped", group);
  m_skipped[t] = valueLabel(group, prefix + "Skipped", QString("Trigger %1 skipped").arg(n), false);
  grid->addWidget(m_rate[t], 0, 0);
  grid->addWidget(new QLabel("Per min", group), 0, 1);
  grid->addWidget(m_count[t], 1, 0);
  grid->addWidget(m_clearCount[t], 1, 1);
  grid->addWidget(m_gluedLabel[t], 2, 0, Qt::AlignRight);
  grid->addWidget(m_glued[t], 2, 1);
  grid->addWidget(m_skippedLabel[t], 3, 0, Qt::AlignRight);
  grid->addWidget(m_skipped[t], 3, 1);
  // Palletizing counters start disabled until a running program says otherwise.
  for (QWidget* w : {static_cast<QWidget*>(m_gluedLabel[t]), static_cast<QWidget*>(m_glued[t]),
                     static_cast<QWidget*>(m_skippedLabel[t]), static_cast<QWidget*>(m_skipped[t])})
    w->setEnabled(false);
  return group;
}

// Creates the controls and stores their pointers, which are null until this has run, so it must
// come before any code that connects or paints them. Run it once per dialog, because a widget
// accepts only one top-level layout. The host must already be able to supply pictures, as
// buildTrigger() asks for one.
void CMonitorDlg::buildControls() {
  auto* top = new QVBoxLayout(this);

  // Created without a parent; addLayout() below hands it over to the dialog's main layout, which
  // then owns it.
  auto* states = new QHBoxLayout;
  auto* ready = new QGroupBox("Ready Status", this);
  auto* readyRow = new QHBoxLayout(ready);
  m_readyLamp = lampLabel(ready, "ReadyLamp", "Ready lamp");
  // This text and "Disabled" below are what the operator reads until a first view is painted.
  m_stateText = new QLabel("Unit is not Online", ready);
  m_stateText->setObjectName("StateText");
  m_stateText->setMinimumWidth(130);
  readyRow->addWidget(m_readyLamp);
  readyRow->addWidget(m_stateText, 1);
  auto* remote = new QGroupBox("Remote Status", this);
  auto* remoteRow = new QHBoxLayout(remote);
  m_remoteLamp = lampLabel(remote, "RemoteLamp", "Remote lamp");
  m_remoteText = new QLabel("Disabled", remote);
  m_remoteText->setObjectName("RemoteText");
  remoteRow->addWidget(m_remoteLamp);
  remoteRow->addWidget(m_remoteText, 1);
  auto* speed = new QGroupBox("Line Speed", this);
  auto* speedRow = new QHBoxLayout(speed);
  m_lineSpeed = valueLabel(speed, "LineSpeed", "Line speed", false);
  // valueLabel() sets a minimum width only for sunken labels, so this flat one needs its own.
  m_lineSpeed->setMinimumWidth(50);
  m_speedUnit = new QLabel("m/min", speed);
  m_speedUnit->setObjectName("SpeedUnit");
  speedRow->addWidget(m_lineSpeed, 1);
  speedRow->addWidget(m_speedUnit);
  // The stretch factors share the row 3:2:2, so 700 pixels split into roughly 300, 200 and 200
  // unless a minimum width demands more.
  states->addWidget(ready, 3);
  states->addWidget(remote, 2);
  states->addWidget(speed, 2);
  top->addLayout(states);

  auto* triggers = new QHBoxLayout;
  triggers->addWidget(buildTrigger(0));
  triggers->addWidget(buildTrigger(1));
  top->addLayout(triggers);

  // m_alertLamp is passed by reference and filled in by the helper, which makes this lamp 16
  // pixels wide rather than the 32 of the two status lamps.
  QGroupBox* alarms = groupWithPicture(this, "System Faults/Warnings", m_alertLamp, "AlertLamp", "Alert lamp");
  alarms->setObjectName("FaultsGroup");
  auto* alarmRow = new QHBoxLayout(alarms);
  m_list = new QListWidget(alarms);
  m_list->setObjectName("FaultList");
  m_list->setAccessibleName("Faults and warnings");
  m_list->setMinimumWidth(260);
  m_list->setMinimumHeight(96);
  auto* alarmButtons = new QVBoxLayout;
  m_silence = button(alarms, "Silence", "Silence", "Silence Audible Alarms");
  m_clearFaults = button(alarms, "Clear", "ClearFaults", "Clear Faults and Warnings");
  m_clearFaults->setAccessibleName("Clear faults and warnings");
  m_troubleshoot = button(alarms, "Troubleshoot", "Troubleshoot");
  m_viewLog = button(alarms, "View Log...", "ViewLog", "View Fault Log");
  for (QPushButton* b : {m_silence, m_clearFaults, m_troubleshoot, m_viewLog}) alarmButtons->addWidget(b);
  // Takes up the spare height so that the four buttons stay together at the top beside the list.
  alarmButtons->addStretch(1);
  alarmRow->addWidget(m_list, 1);
  alarmRow->addLayout(alarmButtons);
  // The only row with a stretch factor, so extra window height goes to the fault list.
  top->addWidget(alarms, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Unit Firmware Version:", this));
  m_firmware = valueLabel(this, "FirmwareVersion", "Unit firmware version", true);
  // Lowers the 70 pixel minimum that valueLabel() gave this sunken label.
  m_firmware->setMinimumWidth(50);
  bottom->addWidget(m_firmware);
  bottom->addStretch(1);
  m_diagnostics = button(this, ">>", "ServiceDiagnostics");
  // Without this the accessible name would be ">>", which says nothing when read aloud.
  m_diagnostics->setAccessibleName("Diagnostics");
  m_team = button(this, "Team", "ServiceTeam");
  m_restart = button(this, "Restart", "ServiceRestart");
  m_reset = button(this, "Reset", "ServiceReset");
  m_comm = button(this, "Comm", "ServiceComm");
  m_comm->setAccessibleName("Communication diagnostics");
  for (QPushButton* b : {m_diagnostics, m_team, m_restart, m_reset, m_comm}) {
    b->setMaximumWidth(56);
    // An explicit hide outlasts the showing of the dialog, so these buttons stay out of sight
    // until code shows them one by one. While hidden they take no room in the row.
    b->setVisible(false);
    bottom->addWidget(b);
  }
  top->addLayout(bottom);
}

}  // namespace zelvane
