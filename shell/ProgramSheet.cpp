#include "shell/ProgramSheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/MorletDoc.h"
#include "shell/IconSet.h"
#include "shell/ProjectPage.h"
#include "shell/SetupPageWidgets.h"

namespace zelvane {
namespace {
int g_openSheets = 0;  // g_bProgramSheetOpen
}

CProgramSheet::CProgramSheet(CMorletDoc& doc, CProgram& program, QWidget* parent) : QDialog(parent) {
  setObjectName("ProgramSheet");
  setWindowTitle(fromDocText(program.m_strDescription));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  // The three pages come with the program editors; until then they are
  // empty pages under their titles.
  const std::pair<const char*, IconRole> pages[] = {
      {"Pattern", IconRole::TabPattern}, {"Runup", IconRole::TabRunup}, {"Options", IconRole::TabOptions}};
  for (const auto& [title, role] : pages) m_tabs->addTab(new ProjectPage(title, doc, m_tabs), icon(role), title);
  m_tabs->setCurrentIndex(0);
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  ++g_openSheets;
}

CProgramSheet::~CProgramSheet() { --g_openSheets; }

bool CProgramSheet::isOpen() { return g_openSheets > 0; }

void CProgramSheet::open(CMorletDoc& doc, CProgram& program, QWidget* parent) {
  CProgramSheet sheet(doc, program, parent);
  sheet.exec();
}

}  // namespace zelvane
