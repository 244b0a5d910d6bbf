/*
 * Edits sixteen unit names and the power-up choice in its own widgets, which the caller reads back
 * through names and pcOnPowerUp, while listing and scanning go straight to NetworkAccess.
 * refreshRows copies the listed state from there into the rows after such a change. A scan begins
 * in scan, which starts a 500 ms timer, and goes on in scanTick, which asks the network for
 * progress until it reports the end. Closing the dialog stops a scan that is still under way.
 */
#include "shell/NetworkSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/IconSet.h"
#include "shell/NetworkScanDlg.h"

namespace zelvane {

CNetworkSettingsDlg::CNetworkSettingsDlg(NetworkAccess& network, const std::array<QString, 16>& names,
                                         bool pcOnPowerUp, QWidget* parent)
    : QDialog(parent), m_network(network) {
  setObjectName("NetworkSettingsDialog");
  setWindowTitle("Network Settings");
  auto* layout = new QVBoxLayout(this);
  m_pcOnPowerUp = new QCheckBox("Zelvane controls network on power up", this);
  m_pcOnPowerUp->setObjectName("IDC_PC_ON_POWER_UP");
  m_pcOnPowerUp->setChecked(pcOnPowerUp);
  layout->addWidget(m_pcOnPowerUp);
  auto* grid = new QGridLayout;
  for (int n = 0; n < 16; ++n) {
    // Units run down two blocks of eight rows, each block five columns wide: unit 10 lands in row
    // 2 with its first cell in column 5.
    const int row = n % 8, col = (n / 8) * 5;
    grid->addWidget(new QLabel(QString::number(n, 16).toUpper(), this), row, col);
    m_names[n] = new QLineEdit(names[n], this);
    m_names[n]->setMaxLength(16);
    m_names[n]->setObjectName(QString("IDC_UNIT_NAME_%1").arg(n));
    m_pictures[n] = new QLabel(this);
    m_pictures[n]->setFixedSize(20, 20);
    m_add[n] = new QPushButton("Add", this);
    m_add[n]->setObjectName(QString("IDC_ADD_%1").arg(n));
    m_remove[n] = new QPushButton("Remove", this);
    m_remove[n]->setObjectName(QString("IDC_REMOVE_%1").arg(n));
    // n is captured by value because the click comes long after the loop variable has gone.
    connect(m_add[n], &QPushButton::clicked, this, [this, n] { m_network.setUnitListed(n, true); refreshRows(); });
    connect(m_remove[n], &QPushButton::clicked, this, [this, n] { m_network.setUnitListed(n, false); refreshRows(); });
    grid->addWidget(m_names[n], row, col + 1);
    grid->addWidget(m_pictures[n], row, col + 2);
    grid->addWidget(m_add[n], row, col + 3);
    grid->addWidget(m_remove[n], row, col + 4);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_scan = buttons->addButton("Scan!", QDialogButtonBox::ActionRole);
  m_scan->setObjectName("IDC_SCAN");
  // The dialog reads this only here, so a change of control while it is open does not alter the
  // button.
  m_scan->setEnabled(m_network.pcControl());
  connect(m_scan, &QPushButton::clicked, this, &CNetworkSettingsDlg::scan);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(&m_scanTimer, &QTimer::timeout, this, &CNetworkSettingsDlg::scanTick);
  // finished comes after OK, Cancel and the window's close button alike, so one handler covers
  // them. An active timer is the sign of a running scan; after scanTick has seen the end, stopScan
  // is not called.
  connect(this, &QDialog::finished, this, [this] {
    if (m_scanTimer.isActive()) m_network.stopScan();
    m_scanTimer.stop();
    if (m_scanWindow) m_scanWindow->hide();
  });
  refreshRows();
}

std::array<QString, 16> CNetworkSettingsDlg::names() const {
  std::array<QString, 16> out;
  for (int n = 0; n < 16; ++n) out[n] = m_names[n]->text().left(16);
  return out;
}

bool CNetworkSettingsDlg::pcOnPowerUp() const { return m_pcOnPowerUp->isChecked(); }

void CNetworkSettingsDlg::refreshRows() {
  for (int n = 0; n < 16; ++n) {
    const bool listed = m_network.unitListed(n);
    m_pictures[n]->setPixmap(icon(listed ? IconRole::UnitListed : IconRole::UnitUnlisted).pixmap(20, 20));
    m_add[n]->setEnabled(!listed);
    m_remove[n]->setEnabled(listed);
  }
}

void CNetworkSettingsDlg::scan() {
  // Made at the first scan and reused for later ones; as a child of the dialog it is destroyed
  // with it.
  if (!m_scanWindow) m_scanWindow = new CNetworkScanDlg(this);
  m_scanWindow->show();
  // Comes before the two reads below, so that the window and the rows show the state the new scan
  // begins with.
  m_network.startScan();
  m_scanWindow->showStep(m_network.scanPlacesLit());
  refreshRows();
  // Starting an active QTimer restarts it, so pressing the button again during a scan does not add
  // a second timer.
  m_scanTimer.start(500);
}

void CNetworkSettingsDlg::scanTick() {
  if (m_network.scanTick()) {
    m_scanTimer.stop();
    m_scanWindow->hide();
    m_network.beep();
    // The unit that answered may be listed now, so the rows are read again.
    refreshRows();
    return;
  }
  m_scanWindow->showStep(m_network.scanPlacesLit());
}

}  // namespace zelvane
