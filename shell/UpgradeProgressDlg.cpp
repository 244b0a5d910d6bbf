/*
 * Shows the progress of a firmware upgrade with a small animation. showProgress puts ready-made
 * texts into the labels, and the timer runs between the show and hide events. Cancelling only
 * emits cancelRequested; the window stays up until other code hides it.
 */
#include "shell/UpgradeProgressDlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "shell/IconSet.h"

namespace zelvane {

CUpgradeProgressDlg::CUpgradeProgressDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("UpgradeProgressDialog");
  setWindowTitle("Firmware Upgrade In Progress");
  setModal(false);
  auto* grid = new QGridLayout(this);
  m_picture = new QLabel(this);
  m_picture->setFixedSize(32, 32);
  m_sent = new QLabel("0", this);
  m_sent->setObjectName("UpgradeSent");
  m_total = new QLabel("0", this);
  m_total->setObjectName("UpgradeTotal");
  m_percent = new QLabel("0", this);
  m_percent->setObjectName("UpgradePercent");
  m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("UpgradeCancel");
  connect(cancel, &QPushButton::clicked, this, &CUpgradeProgressDlg::reject);
  grid->addWidget(m_picture, 0, 0, 2, 1);
  grid->addWidget(m_sent, 0, 1);
  grid->addWidget(new QLabel("of", this), 0, 2);
  grid->addWidget(m_total, 0, 3);
  grid->addWidget(new QLabel("bytes transferred", this), 0, 4);
  grid->addWidget(m_percent, 1, 1);
  grid->addWidget(new QLabel("complete", this), 1, 2, 1, 3);
  grid->addWidget(cancel, 2, 0, 1, 5, Qt::AlignCenter);
  // Five frames, then the last one held for one more step: a 3 s cycle.
  connect(&m_animation, &QTimer::timeout, this, [this] {
    // From step 0 the steps run 1, 2, 3, 4, 5, 0 and show frames 1, 2, 3, 4, 4, 0; qMin keeps step
    // 5 on the last frame.
    m_step = (m_step + 1) % 6;
    m_picture->setPixmap(upgradeFrame(qMin(m_step, 4)).pixmap(32, 32));
  });
  // The first timeout comes 500 ms after the window is shown, so the first frame is set here to
  // avoid an empty label until then.
  m_picture->setPixmap(upgradeFrame(0).pixmap(32, 32));
}

void CUpgradeProgressDlg::showProgress(const QString& title, const QString& sent, const QString& total,
                                       const QString& percent) {
  setWindowTitle(title);
  m_sent->setText(sent);
  m_total->setText(total);
  m_percent->setText(percent);
}

void CUpgradeProgressDlg::showCentered() {
  if (!isVisible()) {
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->geometry().center() - rect().center());
  }
  show();
}

// The base reject is left out on purpose of the request: it would hide the dialog at once. Closing
// the window also arrives here through QDialog's close handling, and because the dialog is still
// visible afterwards, that close is ignored.
void CUpgradeProgressDlg::reject() { emit cancelRequested(); }

// m_step is not reset, so a dialog shown again goes on from the frame where it stopped.
void CUpgradeProgressDlg::showEvent(QShowEvent* event) {
  m_animation.start(500);
  QDialog::showEvent(event);
}

// Without this the timer would go on redrawing a picture nobody sees.
void CUpgradeProgressDlg::hideEvent(QHideEvent* event) {
  m_animation.stop();
  QDialog::hideEvent(event);
}

}  // namespace zelvane
