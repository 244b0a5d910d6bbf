// The frame's document commands: new, open, save, save as, close with the
// save prompt, and the recent-file list. The files themselves are read and
// written by the model's lifecycle functions.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>

#include "editors/editing/PatternCheck.h"
#include "model/ProjectLifecycle.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/MdiBackground.h"
#include "shell/ProjectDialogs.h"
#include "shell/ProjectPaths.h"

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

void CMainFrame::warnOfBeadFaults(const CMorletDoc& doc) {
  // A file made elsewhere may hold beads the Pattern page would never have
  // placed; the page would draw them nested and a send would pass them on.
  constexpr size_t kShown = 10;
  const auto faults = FindBeadFaults(doc, doc.m_wUnits);
  if (faults.empty()) return;
  QStringList lines;
  for (size_t i = 0; i < faults.size() && i < kShown; ++i)
    lines << QString::fromStdString(BeadFaultText(doc, faults[i]));
  if (faults.size() > kShown) lines << QString("... and %1 more guns.").arg(faults.size() - kShown);
  QMessageBox box(QMessageBox::Warning, "Zelvane",
                  "This project holds beads that the Pattern page does not allow:\n\n" + lines.join('\n') +
                      "\n\nThe unit would lay them as they stand. Open these programs and correct their beads "
                      "before sending the project.",
                  QMessageBox::Ok, this);
  box.exec();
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

CChildFrame* CMainFrame::projectWindowFor(const QString& path, const CChildFrame* except) const {
  for (CChildFrame* project : projects())
    if (project != except && sameProjectFile(QString::fromStdString(project->document().GetPathName()), path))
      return project;
  return nullptr;
}

bool CMainFrame::openProject(const QString& path) {
  // A project that is open already is brought forward: two windows on one
  // file would each save over the other's edits.
  if (CChildFrame* project = projectWindowFor(path)) {
    m_mdi->setActiveSubWindow(project);
    rememberRecent(path);
    return true;
  }
  auto doc = std::make_unique<CMorletDoc>(static_cast<uint16_t>(m_settings.units));
  const ProjectResult result = OpenProject(*doc, QFileInfo(path).absoluteFilePath().toStdString());
  showDocumentMessages(result);
  if (!result.bOk) return false;
  warnOfBeadFaults(*doc);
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
  if (!project) return false;
  // Saved under exactly this name: a project opened without the extension is
  // saved back to its own file.
  const QString target = path;
  // Two windows on one file would each save over the other's edits.
  if (CChildFrame* holder = projectWindowFor(target, project)) {
    QMessageBox box(QMessageBox::Critical, "Zelvane",
                    QString("%1 is open in the project window \"%2\". Close that window first, or save under "
                            "another name.")
                        .arg(QFileInfo(target).fileName(), QString::fromStdString(holder->document().GetTitle())),
                    QMessageBox::Ok, this);
    box.exec();
    return false;
  }
  QPointer<CChildFrame> alive(project);
  if (!project->sheet()->commitActivePage() || !alive) return false;
  const ProjectResult result = SaveProject(project->document(), QFileInfo(target).absoluteFilePath().toStdString());
  showDocumentMessages(result);
  if (!result.bOk || !alive) return result.bOk;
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
  // Each dialog runs a modal loop: the window is looked for again after it.
  QPointer<CChildFrame> alive(project);
  if (!project->sheet()->commitActivePage() || !alive) return false;
  const QString chosen = askSavePath(this, QString::fromStdString(project->document().GetTitle()) + ".prj");
  return !chosen.isEmpty() && alive && saveProjectAs(project, chosen);
}

bool CMainFrame::queryCloseProject(CChildFrame* project) {
  // The edits on the active page reach the document first, exactly as leaving
  // the page or saving would store them, so that the prompt knows about them.
  // A page that does not validate keeps the project open on that page.
  QPointer<CChildFrame> alive(project);
  m_mdi->setActiveSubWindow(project);
  if (!project->sheet()->commitActivePage()) return false;
  // A window that went away during a modal loop has nothing left to save.
  if (!alive || !project->document().IsModified()) return true;
  const CMorletDoc& doc = project->document();
  const QString name = doc.GetPathName().empty() ? QString::fromStdString(doc.GetTitle())
                                                 : QFileInfo(QString::fromStdString(doc.GetPathName())).fileName();
  const auto answer = QMessageBox::warning(this, "Zelvane", QString("Save changes to %1?").arg(name),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Yes);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::No || !alive) return true;
  return saveProject(project);
}

bool CMainFrame::queryCloseProjects() {
  QList<QPointer<CChildFrame>> asked;
  for (CChildFrame* project : projects()) asked << project;
  for (const QPointer<CChildFrame>& project : asked)
    if (project && !queryCloseProject(project)) return false;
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
  QPointer<CChildFrame> project = activeProject();
  if (!project || !project->sheet()->commitActivePage() || !project) return;
  const QString chosen = askSavePath(this, QString::fromStdString(project->document().GetTitle()));
  if (!chosen.isEmpty() && project) saveProjectAs(project, chosen);
}

}  // namespace zelvane
