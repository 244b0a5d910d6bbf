/*
 * Shows the figures of the link and the error counters of the unit side by side and renews them
 * every second. The caption arrays drive both the layout and the later updates: a field is created
 * under its caption and found again by it. Each step asks the unit for its counters, rereads the
 * link statistics, and fills the unit's column only if counters are available.
 */
#include "monitor/CommDiagDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "session/DiagnosticsView.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {
// The library's figures and their captions, in the order shown. The first
// nine are the classic fields; the traffic lines say what a technician most
// wants to know about a silent line.
const char* const kLinkCaptions[] = {
    "Port Open?", "Port Number:", "Baud Rate:", "Stop Bits:", "IRQ Number:", "IO Base:",
    "Interrupts On?", "Interrupt Pending?", "Output Buffer Size:",
    "Frames Received:", "Frames Sent:", "Checksum Failures:", "Last Good Frame:",
};
// The order must match the order of the texts from CommErrorTexts, which poll() reads by index. A
// caption must also differ from those of the link, since field() returns the first match.
const char* const kUnitCaptions[] = {"Parity", "Overrun", "Frame", "Noise"};
}  // namespace

CCommDiagDlg::CCommDiagDlg(UnitSession& session, QWidget* parent) : QDialog(parent), m_session(session) {
  setObjectName("CommDiagnosticsWindow");
  setWindowTitle("Tavnet Communication Diagnostics");
  auto* top = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  auto* fromLink = new QGroupBox("From DLL", this);
  auto* linkGrid = new QGridLayout(fromLink);
  int row = 0;
  for (const char* caption : kLinkCaptions) addField(linkGrid, row++, caption);
  auto* fromUnit = new QGroupBox("From Unit", this);
  auto* unitGrid = new QGridLayout(fromUnit);
  row = 0;
  for (const char* caption : kUnitCaptions) addField(unitGrid, row++, caption);
  // The empty row below the last counter takes up the spare height, so the four fields stay
  // together at the top.
  unitGrid->setRowStretch(row, 1);
  groups->addWidget(fromLink, 3);
  groups->addWidget(fromUnit, 1);
  top->addLayout(groups);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CommDiagOk");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* okRow = new QHBoxLayout;
  okRow->addStretch(1);
  okRow->addWidget(ok);
  top->addLayout(okRow);

  // Asked for before the timer starts, so an answer may already be there at the first step. The
  // link's figures are filled in at once, while the unit's fields read "Static" until counters are
  // available.
  SelectUnitData(m_session, kSelectCommErrors);
  showLinkDetails();
  connect(&m_timer, &QTimer::timeout, this, &CCommDiagDlg::poll);
  m_timer.start(1000);
}

QLabel* CCommDiagDlg::addField(QGridLayout* grid, int row, const QString& caption, const QString& initial) {
  auto* name = new QLabel(caption, grid->parentWidget());
  auto* value = new QLabel(initial, grid->parentWidget());
  // The object name keeps letters only and the accessible name drops just the punctuation:
  // "Interrupts On?" gives "InterruptsOn" and "Interrupts On".
  value->setObjectName(QString(caption).remove(QRegularExpression("[^A-Za-z]")));
  value->setAccessibleName(QString(caption).remove(':').remove('?'));
  value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  value->setMinimumWidth(60);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(name, row, 0);
  grid->addWidget(value, row, 1);
  m_fields.append({caption, value});
  return value;
}

// Gives null for a caption that was not added. The updates below use the result unchecked, so they
// may only ask for captions the constructor has added.
QLabel* CCommDiagDlg::field(const QString& caption) const {
  for (const auto& [text, label] : m_fields)
    if (text == caption) return label;
  return nullptr;
}

void CCommDiagDlg::showLinkDetails() {
  const LinkDetails d = DescribeLinkDetails(m_session.link().statistics());
  // Runs parallel to kLinkCaptions, thirteen entries each. A caption added or moved there needs
  // the same change here, or values appear under the wrong caption or are read past the end.
  const std::string* values[] = {&d.portOpen, &d.port, &d.baudRate, &d.stopBits, &d.irq, &d.ioBase,
                                 &d.interruptsOn, &d.interruptPending, &d.outputBuffer,
                                 &d.framesReceived, &d.framesSent, &d.checksumFailures, &d.lastGoodFrame};
  int i = 0;
  for (const char* caption : kLinkCaptions) field(caption)->setText(QString::fromStdString(*values[i++]));
}

void CCommDiagDlg::poll() {
  // Asked again every second: a status read that crossed the opening may
  // have moved the selector on before the unit saw it.
  SelectUnitData(m_session, kSelectCommErrors);
  showLinkDetails();
  // Without counters the labels keep their last texts instead of going blank.
  if (const auto counters = CommErrorTexts(m_session)) {
    int i = 0;
    for (const char* caption : kUnitCaptions) field(caption)->setText(QString::fromStdString((*counters)[i++]));
  }
}

}  // namespace zelvane
