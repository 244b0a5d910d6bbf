// The frame's document commands: new, open, save, save as, close with the
// save prompt, and the recent-file list. The files themselves are read and
// written by the model's lifecycle functions.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/MdiBackground.h"
#include "shell/ProjectDialogs.h"

namespace zelvane {
namespace {

const char* const kProjectFilter = "Project Files (*.prj)";

// The name a project is saved under. The dialog adds ".prj" itself, before it
// asks about replacing an existing file, so a name typed without it cannot
// overwrite a project unasked.
QString askSavePath(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, "Save As", suggested, kProjectFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("prj");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QMessageBox::Icon boxIcon(::MessageIcon icon) {
  switch (icon) {
    case ::MessageIcon::kNone: return QMessageBox::NoIcon;
    case ::MessageIcon::kStop: return QMessageBox::Critical;
    case ::MessageIcon::kExclamation: break;
  }
  return QMessageBox::Warning;
}

}  // namespace

void CMainFrame::showDocumentMessages(const ProjectResult& result) {
  for (const ProjectMessage& m : result.messages) {
    QMessageBox box(boxIcon(m.icon), "Zelvane", QString::fromStdString(m.text), QMessageBox::Ok, this);
    box.exec();
  }
}

CChildFrame* CMainFrame::activeProject() const {
  if (auto* child = qobject_cast<CChildFrame*>(m_mdi->activeSubWindow())) return child;
  // With the main window inactive (a dialog in front) the MDI area reports
  // no active window; the project is still the one on top.
  const auto list = m_mdi->subWindowList(QMdiArea::StackingOrder);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (auto* child = qobject_cast<CChildFrame*>(*it)) return child;
  return nullptr;
}

QList<CChildFrame*> CMainFrame::projects() const {
  QList<CChildFrame*> out;
  for (QMdiSubWindow* w : m_mdi->subWindowList())
    if (auto* child = qobject_cast<CChildFrame*>(w)) out << child;
  return out;
}

CChildFrame* CMainFrame::createProjectWindow(std::unique_ptr<CMorletDoc> doc) {
  auto* child = new CChildFrame(std::move(doc), *this);
  child->queryClose = [this](CChildFrame* c) { return queryCloseProject(c); };
  child->onDestroyed = [this] {
    // Edits of a closed project can no longer be sent.
    clearSendPending();
    QTimer::singleShot(0, this, [this] {
      applyMenuSet();
      updateCommandUi();
      emit projectsChanged();
    });
  };
  m_mdi->addSubWindow(child);
  child->move(10, 25);
  child->show();
  m_mdi->setActiveSubWindow(child);
  applyMenuSet();
  updateCommandUi();
  emit projectsChanged();
  return child;
}

bool CMainFrame::startFirstProject(const QString& path) {
  if (path.isEmpty()) return newProject();
  return openProject(path);
}

bool CMainFrame::newProject() {
  if (!closeProjects()) return false;
  auto doc = std::make_unique<CMorletDoc>(static_cast<uint16_t>(m_settings.units));
  if (m_silentNew) {
    m_silentNew = false;
    showDocumentMessages(NewProjectFromDefaults(*doc));
  } else {
    CNewProjectDlg dlg(this);
    // Cancel still makes a project, from the default values.
    if (dlg.exec() == QDialog::Accepted && dlg.choice() == 1)
      showDocumentMessages(NewProjectFromTemplate(*doc, QDir::currentPath().toStdString()));
    else
      showDocumentMessages(NewProjectFromDefaults(*doc));
  }
  doc->SetTitle(QString("Project%1").arg(++m_untitledCount).toStdString());
  createProjectWindow(std::move(doc));
  return true;
}

bool CMainFrame::openProject(const QString& path) {
  // A project that is open already is brought forward: two windows on one
  // file would each save over the other's edits.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (CChildFrame* project : projects()) {
    const QString open = QString::fromStdString(project->document().GetPathName());
    if (!open.isEmpty() && QFileInfo(open) == QFileInfo(absolute)) {
      m_mdi->setActiveSubWindow(project);
      rememberRecent(path);
      return true;
    }
  }
  auto doc = std::make_unique<CMorletDoc>(static_cast<uint16_t>(m_settings.units));
  const ProjectResult result = OpenProject(*doc, QFileInfo(path).absoluteFilePath().toStdString());
  showDocumentMessages(result);
  if (!result.bOk) return false;
  rememberRecent(path);
  createProjectWindow(std::move(doc));
  return true;
}

bool CMainFrame::openRecentFile(int index) {
  if (index < 0 || index >= m_settings.recentFiles.size()) return false;
  const QString path = m_settings.recentFiles[index];
  if (openProject(path)) return true;
  // An entry that cannot be opened is dropped once its message was shown.
  m_settings.recentFiles.removeAt(index);
  refreshRecentMenu();
  return false;
}

void CMainFrame::rememberRecent(const QString& path) {
  m_settings.recentFiles = addRecentFile(m_settings.recentFiles, path);
  refreshRecentMenu();
}

bool CMainFrame::saveProjectAs(CChildFrame* project, const QString& path) {
  if (!project || !project->sheet()->commitActivePage()) return false;
  // Saved under exactly this name: a project opened without the extension is
  // saved back to its own file.
  const QString target = path;
  const ProjectResult result = SaveProject(project->document(), QFileInfo(target).absoluteFilePath().toStdString());
  showDocumentMessages(result);
  if (!result.bOk) return false;
  project->refreshTitle();
  refreshWindowTitle();
  rememberRecent(target);
  return true;
}

bool CMainFrame::saveProject(CChildFrame* project) {
  if (!project) return false;
  const std::string& path = project->document().GetPathName();
  if (!path.empty()) return saveProjectAs(project, QString::fromStdString(path));
  // A page that does not validate stops the save before any file dialog.
  if (!project->sheet()->commitActivePage()) return false;
  const QString chosen = askSavePath(this, QString::fromStdString(project->document().GetTitle()) + ".prj");
  return !chosen.isEmpty() && saveProjectAs(project, chosen);
}

bool CMainFrame::queryCloseProject(CChildFrame* project) {
  if (!project->document().IsModified()) return true;
  const CMorletDoc& doc = project->document();
  const QString name = doc.GetPathName().empty() ? QString::fromStdString(doc.GetTitle())
                                                 : QFileInfo(QString::fromStdString(doc.GetPathName())).fileName();
  m_mdi->setActiveSubWindow(project);
  const auto answer = QMessageBox::warning(this, "Zelvane", QString("Save changes to %1?").arg(name),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Yes);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::No) return true;
  return saveProject(project);
}

bool CMainFrame::queryCloseProjects() {
  for (CChildFrame* project : projects())
    if (!queryCloseProject(project)) return false;
  return true;
}

bool CMainFrame::closeProjects() {
  if (projects().isEmpty()) {
    clearSendPending();
    return true;
  }
  if (!queryCloseProjects()) return false;
  for (CChildFrame* project : projects()) {
    project->queryClose = nullptr;  // already asked
    project->close();
  }
  return true;
}

bool CMainFrame::closeProject(CChildFrame* project) {
  if (!queryCloseProject(project)) return false;
  project->queryClose = nullptr;
  project->close();
  return true;
}

void CMainFrame::onNewCommand() { newProject(); }

void CMainFrame::onOpenCommand() {
  if (!closeProjects()) return;
  const QString path = QFileDialog::getOpenFileName(this, "Open", QString(), kProjectFilter);
  if (!path.isEmpty()) openProject(path);
}

void CMainFrame::onSaveCommand() { saveProject(activeProject()); }

void CMainFrame::onSaveAsCommand() {
  CChildFrame* project = activeProject();
  if (!project || !project->sheet()->commitActivePage()) return;
  const QString chosen = askSavePath(this, QString::fromStdString(project->document().GetTitle()));
  if (!chosen.isEmpty()) saveProjectAs(project, chosen);
}

}  // namespace zelvane
