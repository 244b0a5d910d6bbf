#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zelvane {

// "Transfer Status": progress of a project or program transfer. The frame's
// tick fills it from the link state; it holds no transfer logic.
class CTransferStatusDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CTransferStatusDlg(QWidget* parent = nullptr);

  void begin(int total);                          // bar 0..total, "0%", "Transfer In Progress...", OK hidden
  void showProgress(int total, int done, const QString& percent, bool getting);
  void finish(const QString& statusText);         // "Transfer Complete!" / "TRANSFER FAILED!", OK shown
  void showStatus(const QString& statusText, bool okVisible, bool okEnabled);
  void showCentered();

  QProgressBar* progressBar() const { return m_bar; }
  QLabel* percentLabel() const { return m_percent; }
  QLabel* statusLabel() const { return m_status; }
  QPushButton* okButton() const { return m_ok; }

 private:
  QProgressBar* m_bar;
  QLabel* m_percent;
  QLabel* m_status;
  QLabel* m_direction;
  QPushButton* m_ok;
  int m_shownDirection = -1;
};

}  // namespace zelvane
