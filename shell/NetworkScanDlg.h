#pragma once
#include <QDialog>
#include <array>

class QLabel;

namespace zelvane {

// "Scanning Network... Please Wait...": four places that light up in turn.
class CNetworkScanDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CNetworkScanDlg(QWidget* parent = nullptr);
  // Shows the first `lit` places with their pictures (0..4), the rest blank.
  void showStep(int lit);
  int litPlaces() const { return m_lit; }

 private:
  std::array<QLabel*, 4> m_places{};
  int m_lit = -1;
};

}  // namespace zelvane
