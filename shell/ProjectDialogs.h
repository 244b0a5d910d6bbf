#pragma once
#include <QDialog>

#include "editors/ProgramDialogs.h"

class QRadioButton;

namespace zelvane {

// "New Project": create from default values (0) or from template.prj (1).
class CNewProjectDlg : public SmallDialog {
  Q_OBJECT
 public:
  explicit CNewProjectDlg(QWidget* parent = nullptr);
  int choice() const;

 private:
  QRadioButton* m_defaults;
  QRadioButton* m_template;
};

}  // namespace zelvane
