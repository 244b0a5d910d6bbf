#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;

namespace zelvane {

// "Firmware Upgrade In Progress": bytes sent, total, percentage and an
// animated chip. Cancel (button or Escape) asks the frame to stop the upgrade.
class CUpgradeProgressDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CUpgradeProgressDlg(QWidget* parent = nullptr);

  void showProgress(const QString& title, const QString& sent, const QString& total, const QString& percent);
  void showCentered();

 signals:
  void cancelRequested();

 protected:
  void reject() override;  // Escape and Cancel
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* m_sent;
  QLabel* m_total;
  QLabel* m_percent;
  QLabel* m_picture;
  QTimer m_animation;
  int m_step = 0;
};

}  // namespace zelvane
