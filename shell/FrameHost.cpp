/*
 * Answers the core's requests by passing them to the main frame and its active project. Each
 * project request looks the active project up anew, so no pointer to a window is kept between
 * calls. Without an active project, the refreshing calls do nothing and the queries return null or
 * an empty title. Messages are translated to Qt message boxes and their result back to an Answer.
 */
#include "shell/FrameHost.h"

#include <QApplication>
#include <QMessageBox>

#include "editors/CProgramPage.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/ProgramSheet.h"
#include "shell/ProjectPage.h"

namespace zelvane {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error:
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  // Reached only by a value outside the enumeration; the same holds for the Ok fallback in
  // boxButtons().
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

Answer FrameHost::ask(const Message& message) {
  QMessageBox box(boxIcon(message.icon), QString::fromStdString(message.title),
                  QString::fromStdString(message.text), boxButtons(message.buttons), &m_frame);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Any other result counts as No for a Yes/No question, so only an explicit Yes agrees to
    // anything. For the other button sets it counts as Ok.
    default: return message.buttons == MessageButtons::YesNo ? Answer::No : Answer::Ok;
  }
}

void FrameHost::beep() {
  ++m_beeps;
  QApplication::beep();
}

void FrameHost::reloadSetupPage() {
  if (CChildFrame* project = m_frame.activeProject()) {
    const int page = project->sheet()->currentIndex();
    // Only a setup page that is showing is filled again; with another page in front nothing is
    // reloaded here.
    if (page == kSetupPage || page == kMoreSetupPage) project->sheet()->activePage()->onSetActive();
  }
}

CMorletDoc* FrameHost::activeProject() {
  CChildFrame* project = m_frame.activeProject();
  return project ? &project->document() : nullptr;
}

std::string FrameHost::activeWindowTitle() {
  CChildFrame* project = m_frame.activeProject();
  return project ? project->document().GetTitle() : std::string();
}

void FrameHost::setProjectTitle(const std::string& title) {
  CChildFrame* project = m_frame.activeProject();
  if (!project) return;
  // A unit that holds no project name would leave a window without a title
  // and a save prompt naming nothing; the project keeps its own name then.
  if (!title.empty()) project->document().SetTitle(title);
  else project->document().SetTitle(project->windowTitle().remove("[*]").toStdString());
  project->refreshTitle();
  m_frame.refreshWindowTitle();
}

void FrameHost::restoreMinimisedWindow() {
  // The window comes back maximised, whatever size it had before; one that is not minimised is
  // left alone.
  if (m_frame.isMinimized()) m_frame.showMaximized();
}

bool FrameHost::replaceWithNewProject() {
  // If the projects are not closed, this returns before the silent flag is set, so the flag cannot
  // carry over to a later new project. It has to be set before newProject() is called.
  if (!m_frame.closeProjects()) return false;
  m_frame.setSilentNew();
  return m_frame.newProject();
}

void FrameHost::refreshProgramsList() {
  // The cast gives null if the page is missing or of another type, and the refresh is then
  // skipped.
  if (CChildFrame* project = m_frame.activeProject())
    if (auto* page = qobject_cast<CProgramPage*>(project->sheet()->page(kProgramsPage))) page->refreshList();
}

void FrameHost::updateProgramListEntry(int position, const std::string& description, bool running) {
  if (CChildFrame* project = m_frame.activeProject())
    if (auto* page = qobject_cast<CProgramPage*>(project->sheet()->page(kProgramsPage)))
      page->addProgramFromUnit(position, description, running);
}

bool FrameHost::autoLoad() const { return m_frame.settings().autoLoad; }

bool FrameHost::programSheetOpen() const { return CProgramSheet::isOpen(); }

bool FrameHost::commitActivePage() {
  CChildFrame* project = m_frame.activeProject();
  // With no project there is nothing to commit, which counts as success; false means that the
  // active page refused.
  return !project || project->sheet()->commitActivePage();
}

void FrameHost::refreshProjectView() {
  // This only schedules a repaint; it does not read the document into the page's fields again.
  if (CChildFrame* project = m_frame.activeProject()) project->update();
}

}  // namespace zelvane
