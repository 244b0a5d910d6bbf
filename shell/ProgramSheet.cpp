/*
 * Runs a modal, tabbed editor for one program and copes with that program being replaced or
 * removed meanwhile. open builds the sheet, runs its loop and afterwards shows the reason if the
 * program went away. Tab changes go through pageChanged and OK through accept; both ask the page
 * being left to store its values and stay on it if it refuses. The sheet watches the document's
 * programs from its constructor until letGo or the destructor, and once letGo has run, programGone
 * keeps the other methods from touching a page again.
 */
#include "shell/ProgramSheet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/CChannelPage.h"
#include "editors/UndoControls.h"
#include "model/MorletDoc.h"
#include "shell/IconSet.h"
#include "shell/ProjectPage.h"
#include "shell/SetupPageWidgets.h"

namespace zelvane {
namespace {
// A count rather than a flag, so isOpen stays true until the last sheet is destroyed.
int g_openSheets = 0;  // g_bProgramSheetOpen
}

CProgramSheet::CProgramSheet(CMorletDoc& doc, CProgram& program, ProgramLink* link, QWidget* parent)
    : QDialog(parent), m_doc(&doc), m_program(&program) {
  setObjectName("ProgramSheet");
  setWindowTitle(fromDocText(program.m_strDescription));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  m_pattern = new CChannelPage(doc, program, link, m_tabs);
  m_tabs->addTab(m_pattern, icon(IconRole::TabPattern), "Pattern");
  // Runup and Options come with their editors; until then they are empty
  // pages under their titles.
  m_tabs->addTab(new ProjectPage("Runup", doc, m_tabs), icon(IconRole::TabRunup), "Runup");
  m_tabs->addTab(new ProjectPage("Options", doc, m_tabs), icon(IconRole::TabOptions), "Options");
  m_tabs->setCurrentIndex(0);
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CProgramSheet::accept);
  // The sheet is modal, so it offers the bead edits' undo and redo itself;
  // they act on the Pattern page and are offered while it is shown.
  auto* undoRedo = new UndoRedoButtons(m_pattern->undoAction(), m_pattern->redoAction(), this);
  connect(m_tabs, &QTabWidget::currentChanged, undoRedo,
          [this, undoRedo] { undoRedo->setEnabled(m_tabs->currentWidget() == m_pattern); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(undoRedo);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);
  // Tab 0 became current before pageChanged was connected, so the first page has to be activated
  // by hand.
  m_pattern->onSetActive();
  connect(m_tabs, &QTabWidget::currentChanged, this, &CProgramSheet::pageChanged);
  doc.m_programs.watch(this);
  ++g_openSheets;
}

CProgramSheet::~CProgramSheet() {
  // A null m_doc means letGo has already ended the watch.
  if (m_doc) m_doc->m_programs.unwatch(this);
  --g_openSheets;
}

void CProgramSheet::programReplaced(const CProgram& program) {
  letGo(program, QString("Program %1 was replaced by the copy read from the unit while its sheet was open.  "
                         "The sheet was closed without storing what it showed; open the program again to "
                         "edit what the project holds now.")
                     .arg(program.m_nNumber));
}

void CProgramSheet::programRemoved(const CProgram& program) {
  letGo(program, QString("Program %1 was taken out of the project while its sheet was open.  The sheet was "
                         "closed without storing what it showed.")
                     .arg(program.m_nNumber));
}

// Told while the core is writing the program: nothing here may touch it any
// more, and the message waits until the sheet's own loop has ended.
void CProgramSheet::letGo(const CProgram& program, const QString& text) {
  // Notices about other programs are ignored, and so is a second notice after the sheet has let
  // go.
  if (&program != m_program || programGone()) return;
  // Set first, so that programGone already holds if a later step leads into pageChanged or accept.
  m_goneText = text;
  m_pattern->releaseProgram();
  m_doc->m_programs.unwatch(this);
  m_doc = nullptr;
  m_program = nullptr;
  // Goes directly to QDialog::done and past accept, so no page is asked to store its values.
  QDialog::done(QDialog::Rejected);
}

bool CProgramSheet::isOpen() { return g_openSheets > 0; }

void CProgramSheet::pageChanged(int index) {
  if (m_reverting || programGone()) return;
  auto* leaving = qobject_cast<ProjectPage*>(m_tabs->widget(m_current));
  if (leaving) {
    m_reverting = true;
    // currentChanged arrives when the switch has already happened, so the old tab is brought back
    // while its values are checked. Going from tab 0 to 2 the index runs 2, 0 and, once stored, 2
    // again. m_reverting makes the nested signals of both calls return at the top; without it they
    // would start further checks.
    m_tabs->setCurrentIndex(m_current);
    const bool stored = leaving->onKillActive();
    if (stored) m_tabs->setCurrentIndex(index);
    m_reverting = false;
    // m_current still names the refused page, so the next attempt to leave checks it again.
    if (!stored) return;
  }
  m_current = index;
  if (auto* page = qobject_cast<ProjectPage*>(m_tabs->widget(index))) page->onSetActive();
}

void CProgramSheet::accept() {
  // With the program gone there is nothing to store, so OK ends the sheet as rejected without
  // asking the page.
  if (programGone()) return QDialog::done(QDialog::Rejected);
  auto* page = qobject_cast<ProjectPage*>(m_tabs->currentWidget());
  if (page && !page->onKillActive()) return;
  QDialog::accept();
}

void CProgramSheet::open(CMorletDoc& doc, CProgram& program, ProgramLink* link, QWidget* parent) {
  CProgramSheet sheet(doc, program, link, parent);
  sheet.exec();
  if (sheet.programGone()) QMessageBox::information(parent, "Program Sheet Closed", sheet.goneText());
}

}  // namespace zelvane
