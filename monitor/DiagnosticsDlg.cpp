/*
 * Shows what identifies the unit next to a live encoder count. The identity texts are taken from
 * the session state once, while the window is built. After that a timer drives poll(), which
 * selects the encoder count in the unit and updates the one label kept as a member.
 */
#include "monitor/DiagnosticsDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "session/DiagnosticsView.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {
QLabel* sunken(QWidget* parent, const QString& text, const char* name, const QString& accessible) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAccessibleName(accessible);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMinimumWidth(60);
  return label;
}
}  // namespace

CDiagnosticsDlg::CDiagnosticsDlg(UnitSession& session, QWidget* parent) : QDialog(parent), m_session(session) {
  setObjectName("DiagnosticsWindow");
  setWindowTitle("Diagnostics");
  // Read only here: a get that finishes while the window is open does not change the identity
  // labels.
  const UnitIdentity id = DescribeUnitIdentity(session.state());
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  auto* grid = new QGridLayout(this);
  auto* notice = new QLabel(
      "The information given in the window is intended for internal Ostrand personnel troubleshooting.", this);
  notice->setWordWrap(true);
  grid->addWidget(notice, 0, 0, 1, 5);
  grid->addWidget(new QLabel("Engine Serial Number:", this), 1, 0);
  grid->addWidget(sunken(this, q(id.serialNumber), "SerialNumber", "Engine serial number"), 1, 1, 1, 3);
  grid->addWidget(new QLabel("Hours Of Operation:", this), 2, 0);
  grid->addWidget(sunken(this, q(id.hours), "DiagHours", "Hours of operation"), 2, 1);
  grid->addWidget(new QLabel("hours", this), 2, 2);
  grid->addWidget(sunken(this, q(id.minutes), "DiagMinutes", "Minutes of operation"), 2, 3);
  grid->addWidget(new QLabel("minutes", this), 2, 4);
  grid->addWidget(new QLabel("Manufacturer:", this), 3, 0);
  grid->addWidget(sunken(this, q(id.manufacturer), "Manufacturer", "Manufacturer"), 3, 1, 1, 3);
  grid->addWidget(new QLabel("# Config Burns:", this), 4, 0);
  grid->addWidget(sunken(this, q(id.configBurns), "ConfigBurns", "Config burns"), 4, 1);
  grid->addWidget(new QLabel("Encoder Value:", this), 5, 0);
  // The placeholder stays until a poll finds a count. The pointer is kept because this is the only
  // value that changes later.
  m_encoder = sunken(this, "Static", "EncoderValue", "Encoder value");
  grid->addWidget(m_encoder, 5, 1);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("DiagnosticsClose");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(close, 6, 4);
  connect(&m_timer, &QTimer::timeout, this, &CDiagnosticsDlg::poll);
  // The constructor does not poll, so the first request goes out 500 ms after opening.
  m_timer.start(500);
}

void CDiagnosticsDlg::poll() {
  // The selection is repeated at each step because the selector is shared: the communication
  // window uses it to ask for the error counters. If no count is available, the label keeps its
  // last text.
  SelectUnitData(m_session, kSelectEncoderCount);
  if (const auto text = EncoderCountText(m_session)) m_encoder->setText(QString::fromStdString(*text));
}

}  // namespace zelvane
