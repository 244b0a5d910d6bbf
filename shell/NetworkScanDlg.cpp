/*
 * Shows a row of four labels and redraws them only when the number of lit places changes; the
 * timing is left to the caller of showStep.
 */
#include "shell/NetworkScanDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/IconSet.h"

namespace zelvane {

CNetworkScanDlg::CNetworkScanDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("NetworkScanDialog");
  setWindowTitle("Network Scan");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Scanning Network... Please Wait...", this));
  auto* row = new QHBoxLayout;
  for (auto& place : m_places) {
    place = new QLabel(this);
    place->setFixedSize(32, 32);
    row->addWidget(place);
  }
  layout->addLayout(row);
  // m_lit starts at -1, so this call does not count as unchanged and draws the four blanks.
  showStep(0);
}

void CNetworkScanDlg::showStep(int lit) {
  lit = qBound(0, lit, 4);
  if (lit == m_lit) return;
  m_lit = lit;
  for (int i = 0; i < 4; ++i)
    m_places[i]->setPixmap((i < lit ? scanFrame(i) : icon(IconRole::ScanBlank)).pixmap(32, 32));
}

}  // namespace zelvane
