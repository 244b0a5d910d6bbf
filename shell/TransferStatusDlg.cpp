/*
 * Shows the state of a transfer in a modeless dialog that is reused from one transfer to the next.
 * begin resets it, showProgress moves the bar, and finish or showStatus sets the text and the OK
 * button. The values come from the caller; the dialog computes no percentage itself.
 */
#include "shell/TransferStatusDlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "shell/IconSet.h"

namespace zelvane {

CTransferStatusDlg::CTransferStatusDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TransferStatusDialog");
  setWindowTitle("Transfer Status");
  setModal(false);
  auto* grid = new QGridLayout(this);
  m_direction = new QLabel(this);
  m_direction->setObjectName("TransferDirection");
  m_direction->setFixedSize(40, 40);
  m_status = new QLabel("Transfer In Progress...", this);
  m_status->setObjectName("TransferStatusText");
  m_bar = new QProgressBar(this);
  m_bar->setObjectName("TransferProgress");
  m_bar->setTextVisible(false);
  m_bar->setMinimumWidth(260);
  m_percent = new QLabel("0%", this);
  m_percent->setObjectName("TransferPercent");
  m_percent->setAlignment(Qt::AlignCenter);
  m_ok = new QPushButton("OK", this);
  m_ok->setObjectName("TransferOk");
  // OK only hides the dialog and sets no result, so the same object can show the next transfer.
  connect(m_ok, &QPushButton::clicked, this, &QDialog::hide);
  grid->addWidget(m_direction, 0, 0, 2, 1);
  grid->addWidget(m_status, 0, 1, 1, 3);
  grid->addWidget(m_bar, 1, 1, 1, 3);
  grid->addWidget(new QLabel("0%", this), 2, 1, Qt::AlignLeft);
  grid->addWidget(m_percent, 2, 2, Qt::AlignCenter);
  grid->addWidget(new QLabel("100%", this), 2, 3, Qt::AlignRight);
  grid->addWidget(m_ok, 3, 1, 1, 3, Qt::AlignCenter);
  begin(1);
}

void CTransferStatusDlg::begin(int total) {
  // A maximum of at least 1 is needed because Qt draws a bar with the range 0..0 as a busy
  // indicator; begin(0) therefore gives an empty bar 0..1.
  m_bar->setRange(0, qMax(1, total));
  m_bar->setValue(0);
  m_percent->setText("0%");
  m_status->setText("Transfer In Progress...");
  m_ok->setVisible(false);
  m_ok->setEnabled(false);
}

void CTransferStatusDlg::showProgress(int total, int done, const QString& percent, bool getting) {
  if (m_bar->maximum() != qMax(1, total)) m_bar->setRange(0, qMax(1, total));
  // The value is held inside the range, as QProgressBar ignores one outside it: with a total of
  // 40, a done of 45 shows as 40.
  m_bar->setValue(qBound(0, done, m_bar->maximum()));
  m_percent->setText(percent);
  // The picture is loaded only when the direction changes. The initial -1 equals neither 0
  // (sending) nor 1 (getting), so the first call loads one.
  if (m_shownDirection != int(getting)) {
    m_direction->setPixmap(icon(getting ? IconRole::TransferGet : IconRole::TransferSend).pixmap(40, 40));
    m_shownDirection = int(getting);
  }
}

// The bar and the percentage stay where the last progress call left them, so a failed transfer
// still shows how far it came.
void CTransferStatusDlg::finish(const QString& statusText) {
  m_status->setText(statusText);
  m_ok->setVisible(true);
  m_ok->setEnabled(true);
}

void CTransferStatusDlg::showStatus(const QString& statusText, bool okVisible, bool okEnabled) {
  if (m_status->text() != statusText) m_status->setText(statusText);
  m_ok->setVisible(okVisible);
  m_ok->setEnabled(okEnabled);
}

void CTransferStatusDlg::showCentered() {
  // A dialog already on screen is not placed again, so it stays where the user moved it.
  if (!isVisible()) {
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->geometry().center() - rect().center());
  }
  show();
}

}  // namespace zelvane
