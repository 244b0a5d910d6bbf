#pragma once
#include <QDialog>

namespace zelvane {

// "Meet the Veltra Design Team": one picture, opened from a hidden service button.
class CTeamDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CTeamDlg(QWidget* parent = nullptr);
};

}  // namespace zelvane
