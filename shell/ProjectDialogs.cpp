/*
 * Asks what a new project is to be made from and reports the answer as a number; creating the
 * project is left to the caller.
 */
#include "shell/ProjectDialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelvane {

CNewProjectDlg::CNewProjectDlg(QWidget* parent) : SmallDialog(parent) {
  setObjectName("NewProjectDialog");
  setWindowTitle("New Project");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Create From", this);
  auto* inner = new QVBoxLayout(group);
  m_defaults = new QRadioButton("Default Values", group);
  m_defaults->setObjectName("IDC_FROM_DEFAULTS");
  m_template = new QRadioButton("Template (template.prj)", group);
  m_template->setObjectName("IDC_FROM_TEMPLATE");
  // Radio buttons with the same parent exclude each other, so with this one preset exactly one
  // stays checked, and choice gives 0 if the user touches nothing.
  m_defaults->setChecked(true);
  inner->addWidget(m_defaults);
  inner->addWidget(m_template);
  layout->addWidget(group);
  addOkCancel(layout);
}

int CNewProjectDlg::choice() const { return m_template->isChecked() ? 1 : 0; }

}  // namespace zelvane
