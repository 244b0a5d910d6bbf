/*
 * Shows one picture that fills the dialog to its edges, which is why the layout has no margins,
 * and adds no buttons of its own.
 */
#include "shell/TeamDlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/IconSet.h"

namespace zelvane {

CTeamDlg::CTeamDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TeamDialog");
  setWindowTitle("Meet the Veltra Design Team");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* pictureLabel = new QLabel(this);
  pictureLabel->setPixmap(picture("team", QSize(360, 180)));
  layout->addWidget(pictureLabel);
}

}  // namespace zelvane
