/*
 * Shows one entry of the fault log at a time and lets the operator step through the rest. The
 * constructor builds empty value labels and then calls showEntry(), the one place that fills them.
 * Back and Next compute a neighbouring index and go through showEntry() too, so m_entry and the
 * labels stay in step. Each entry is decoded from the window's own copy of the log when it is
 * shown.
 */
#include "monitor/FaultLogDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "operation/FaultLog.h"

namespace zelvane {

// The log is copied into m_log, so stepping through the entries is not disturbed if the caller's
// array is overwritten later. The units are likewise fixed for the life of the window.
CFaultLogDlg::CFaultLogDlg(const std::array<uint8_t, kListSize>& hostOrderLog, bool englishUnits, QWidget* parent)
    : QDialog(parent), m_log(hostOrderLog), m_english(englishUnits) {
  setObjectName("FaultLogWindow");
  setWindowTitle("Fault Log");
  auto* top = new QVBoxLayout(this);

  auto* faultRow = new QHBoxLayout;
  auto* alert = new QLabel(this);
  alert->setObjectName("FaultLogAlert");
  alert->setAccessibleName("Alert");
  alert->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  faultRow->addWidget(alert);
  faultRow->addWidget(new QLabel("Fault:", this));
  m_fault = value("FaultText", "Fault");
  // Overrides the right alignment that value() gives, which suits numbers but not a sentence.
  m_fault->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_fault->setMinimumWidth(260);
  faultRow->addWidget(m_fault, 1);
  top->addLayout(faultRow);

  auto* status = new QGroupBox("Unit Status at Time of Fault", this);
  auto* grid = new QGridLayout(status);
  // value() creates its labels as children of the dialog; adding them to the grid below moves them
  // into the group box.
  m_program = value("ActiveProgram", "Active program number");
  m_lineSpeed = value("FaultLineSpeed", "Line speed");
  // Only a starting text: showEntry() replaces it with the label for the chosen units.
  m_speedUnit = new QLabel("m/min", status);
  m_speedUnit->setObjectName("FaultSpeedUnit");
  m_totalHours = value("TotalHours", "Total hours of operation");
  m_totalMinutes = value("TotalMinutes", "Total minutes of operation");
  m_sinceHours = value("SinceHours", "Hours since power up");
  m_sinceMinutes = value("SinceMinutes", "Minutes since power up");
  grid->addWidget(new QLabel("Active Program Number:", status), 0, 0);
  grid->addWidget(m_program, 0, 1);
  grid->addWidget(new QLabel("Linespeed:", status), 1, 0);
  grid->addWidget(m_lineSpeed, 1, 1);
  grid->addWidget(m_speedUnit, 1, 2);
  grid->addWidget(new QLabel("Total Hours of Operation:", status), 2, 0);
  grid->addWidget(m_totalHours, 2, 1);
  grid->addWidget(new QLabel("hours", status), 2, 2);
  grid->addWidget(m_totalMinutes, 2, 3);
  grid->addWidget(new QLabel("minutes", status), 2, 4);
  grid->addWidget(new QLabel("Hours of Operation Since Power Up:", status), 3, 0);
  grid->addWidget(m_sinceHours, 3, 1);
  grid->addWidget(new QLabel("hours", status), 3, 2);
  grid->addWidget(m_sinceMinutes, 3, 3);
  grid->addWidget(new QLabel("minutes", status), 3, 4);
  grid->addWidget(new QLabel("Additional Warnings Present:", status), 4, 0, 1, 5);
  m_warnings = new QListWidget(status);
  m_warnings->setObjectName("FaultLogWarnings");
  m_warnings->setAccessibleName("Additional warnings present");
  m_warnings->setMinimumHeight(80);
  grid->addWidget(m_warnings, 5, 0, 1, 5);
  top->addWidget(status, 1);

  auto* buttons = new QHBoxLayout;
  m_entryLine = new QLabel(this);
  m_entryLine->setObjectName("FaultLogEntryLine");
  m_back = new QPushButton("<< Back", this);
  m_back->setObjectName("FaultLogBack");
  m_back->setAccessibleName("Back");
  m_next = new QPushButton("Next >>", this);
  m_next->setObjectName("FaultLogNext");
  m_next->setAccessibleName("Next");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("FaultLogOk");
  ok->setDefault(true);
  // Buttons in a dialog are auto-default, so Enter would press Back or Next while one has the
  // focus. With this off, OK stays the default button.
  for (QPushButton* b : {m_back, m_next}) b->setAutoDefault(false);
  buttons->addWidget(m_entryLine, 1);
  buttons->addWidget(m_back);
  buttons->addWidget(m_next);
  buttons->addWidget(ok);
  top->addLayout(buttons);

  connect(m_next, &QPushButton::clicked, this, [this] { showEntry(NextFaultLogEntry(m_entry)); });
  connect(m_back, &QPushButton::clicked, this, [this] { showEntry(PreviousFaultLogEntry(m_entry)); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Must come after all widgets exist, since it writes to nearly all of them without checking for
  // null.
  showEntry(0);
}

// Makes an empty, framed label for one value. The object name identifies the widget in code, the
// accessible name is what a screen reader speaks.
QLabel* CFaultLogDlg::value(const char* name, const QString& accessible) {
  auto* label = new QLabel(this);
  label->setObjectName(name);
  label->setAccessibleName(accessible);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(48);
  return label;
}

void CFaultLogDlg::showEntry(int index) {
  // An index outside the log falls back to the first entry, so both -1 and kFaultLogEntries show
  // entry 0 and the read below stays inside m_log.
  m_entry = index < 0 || index >= kFaultLogEntries ? 0 : index;
  const FaultLogView v = DescribeFaultLogEntry(ReadFaultLogEntry(m_log.data(), m_entry), m_entry, m_english);
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  m_fault->setText(q(v.fault));
  m_entryLine->setText(q(v.entryLine));
  m_program->setText(q(v.program));
  m_lineSpeed->setText(q(v.lineSpeed));
  m_speedUnit->setText(q(v.lineSpeedLabel));
  m_totalHours->setText(q(v.totalHours));
  m_totalMinutes->setText(q(v.totalMinutes));
  m_sinceHours->setText(q(v.sinceHours));
  m_sinceMinutes->setText(q(v.sinceMinutes));
  // Cleared first, or the warnings of the entry shown before would remain above the new ones.
  m_warnings->clear();
  for (const std::string& w : v.warnings) m_warnings->addItem(q(w));
  // Greys the six status values together when the view marks them as not meaningful. The fault
  // text, the entry line and the warnings stay enabled.
  for (QLabel* l : {m_program, m_lineSpeed, m_totalHours, m_totalMinutes, m_sinceHours, m_sinceMinutes})
    l->setEnabled(v.valuesEnabled);
}

}  // namespace zelvane
