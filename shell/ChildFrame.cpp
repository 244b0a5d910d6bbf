/*
 * Puts a project window together: the frame owns the document and builds the view, the view builds
 * the sheet, and the sheet its five pages, each handed the same document by reference. A tab
 * change is allowed only after the page being left has stored its values, and closing the window
 * may be refused by a callback.
 */
#include "shell/ChildFrame.h"

#include <QCloseEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "shell/IconSet.h"
#include "shell/InfoPage.h"
#include "shell/Info2Page.h"
#include "shell/ProjectPage.h"
#include "shell/SetupLink.h"
#include "editors/CProgramPage.h"

namespace zelvane {

CProjectSheet::CProjectSheet(CMorletDoc& doc, SetupLink& link, int startPage, QWidget* parent)
    : QTabWidget(parent) {
  setObjectName("ProjectSheet");
  // The Encoder and Gun pages come with their editors; until then they are
  // empty pages under their titles.
  auto* encoder = new ProjectPage("Encoder", doc, this);
  auto* gun = new ProjectPage("Gun", doc, this);
  auto* setup = new CInfoPage(doc, link, this);
  auto* moreSetup = new CInfo2Page(doc, link, this);
  auto* programs = new CProgramPage(doc, link.programLink(), this);
  // The order has to match ProjectSheetPage, whose values are used as tab indexes.
  const std::pair<ProjectPage*, IconRole> pages[] = {{encoder, IconRole::TabEncoder}, {gun, IconRole::TabGun},
                                                     {setup, IconRole::TabSetup}, {moreSetup, IconRole::TabSetup},
                                                     {programs, IconRole::TabPrograms}};
  for (const auto& [page, role] : pages) addTab(page, icon(role), page->windowTitle());
  encoder->setObjectName("EncoderPage");
  gun->setObjectName("GunPage");
  setStyleSheet("QTabBar::tab { padding: 6px 15px; }");
  setCurrentIndex(startPage);
  m_current = startPage;
  page(startPage)->onSetActive();
  // Connected last, so that adding the tabs and choosing the start page do not run pageChanged;
  // the first page was activated by hand above.
  connect(this, &QTabWidget::currentChanged, this, &CProjectSheet::pageChanged);
}

ProjectPage* CProjectSheet::page(int index) const { return qobject_cast<ProjectPage*>(widget(index)); }
ProjectPage* CProjectSheet::activePage() const { return page(currentIndex()); }

void CProjectSheet::pageChanged(int index) {
  // The setCurrentIndex calls below signal again and re-enter here. Going from tab 2 to 4, the
  // sheet returns to 2 and validates; on success it moves to 4 and m_current becomes 4, otherwise
  // both stay at 2.
  if (m_reverting) return;
  if (ProjectPage* leaving = page(m_current)) {
    // The page being left is shown again while it validates, so that its
    // message and the focus on the failing field belong to a visible page.
    m_reverting = true;
    setCurrentIndex(m_current);
    const bool stored = leaving->onKillActive();
    if (stored) setCurrentIndex(index);
    m_reverting = false;
    if (!stored) return;
  }
  m_current = index;
  if (ProjectPage* p = page(index)) p->onSetActive();
}

bool CProjectSheet::commitActivePage() {
  ProjectPage* p = activePage();
  // No active page, or one that does not commit on save, counts as success.
  return !p || !p->commitsOnSave() || p->onKillActive();
}

CMorletView::CMorletView(CMorletDoc& doc, SetupLink& link, QWidget* parent) : QWidget(parent) {
  setObjectName("ProjectView");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_sheet = new CProjectSheet(doc, link, doc.m_bNewProject ? kSetupPage : kProgramsPage, this);
  layout->addWidget(m_sheet);
}

CChildFrame::CChildFrame(std::unique_ptr<CMorletDoc> doc, SetupLink& link, QWidget* parent)
    : QMdiSubWindow(parent), m_doc(std::move(doc)) {
  setObjectName("ProjectWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowIcon(icon(IconRole::App));
  m_view = new CMorletView(*m_doc, link, this);
  setWidget(m_view);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  refreshTitle();
}

CChildFrame::~CChildFrame() {
  // This runs while the document and the view still exist. The document goes next and the child
  // widgets last, so page destructors must not use it.
  if (onDestroyed) onDestroyed();
}

void CChildFrame::refreshTitle() {
  // Qt puts the unsaved-changes mark where the placeholder stands.
  setWindowTitle(QString::fromStdString(m_doc->GetTitle()) + "[*]");
  setWindowModified(m_doc->IsModified());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  // Once a close has been agreed to, m_closing keeps a further close event from asking again.
  if (!m_closing && queryClose && !queryClose(this)) {
    event->ignore();
    return;
  }
  m_closing = true;
  QMdiSubWindow::closeEvent(event);
}

}  // namespace zelvane
