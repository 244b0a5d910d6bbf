/*
 * Builds the demo pictures by putting the open project into a fixed state, showing the wanted page
 * or sheet and grabbing its widgets. editorScreenshot() picks the builder by name; the builders
 * write their sample programs and beads straight into the active project's document, where they
 * stay after the picture. Events are processed between changing a widget and grabbing it. For
 * "unitcopy", editProgramForUnitCopyShot() prepares the edit beforehand, and the picture itself
 * adds nothing.
 */
#include "shell/EditorScreenshots.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

#include "editors/CBeadEditor.h"
#include "editors/CChannelPage.h"
#include "editors/CProgramPage.h"
#include "editors/editing/ProgramList.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/ProgramSheet.h"

namespace zelvane {
namespace {

// The Programs page with program 2 selected, over the main window.
QPixmap programsPageShot(CMainFrame* frame, CChildFrame* project) {
  project->sheet()->setCurrentIndex(kProgramsPage);
  if (auto* page = qobject_cast<CProgramPage*>(project->sheet()->page(kProgramsPage))) {
    // The list is rebuilt first, so that programs just added to the document have their rows
    // before one is selected.
    page->refreshList();
    page->selectRow(2);
  }
  QApplication::processEvents();
  return frame->grab();
}

QPixmap programsShot(CMainFrame* frame, CChildFrame* project) {
  CMorletDoc& doc = project->document();
  // A few programs beyond what the demo unit holds, so the list looks lived in.
  const char* extra[] = {"Lid left", "Lid right", "Carton 12x", "Tray short run"};
  // The free number is asked for again on each pass, since the program just added has taken the
  // last one.
  for (const char* description : extra) AddProgram(doc, NextFreeNumber(doc), description);
  return programsPageShot(frame, project);
}

QPixmap patternShot(CChildFrame* project) {
  CMorletDoc& doc = project->document();
  // Index 1 is used below, so a project with fewer than two entries gets a program 1 first.
  if (doc.m_programs.size() < 2) AddProgram(doc, 1, "Demo pattern");
  CProgram& program = doc.m_programs[1];
  const uint16_t types[] = {CChannel::kSolid, CChannel::kStitch, CChannel::kDot, CChannel::kModulate};
  for (int gun = 0; gun < 4; ++gun) {
    CChannel& c = program.m_channels[static_cast<size_t>(gun)];
    c.m_wBeadType = types[gun];
    // The offsets make the four guns look different: gun index 0 gets {10, 30} and {60, 20} as its
    // first beads, gun index 3 gets {25, 30} and {60, 35}, and its last bead starts with 166
    // instead of 175.
    c.m_beads = {{10.0f + gun * 5, 30}, {60, 20 + gun * 5.0f}, {120, 40}, {175 - gun * 3.0f, 12}};
  }
  CProgramSheet sheet(doc, program);
  sheet.resize(760, 520);
  sheet.show();
  QList<QPixmap> guns;
  for (int gun = 0; gun < 4; ++gun) {
    CChannelPage* page = sheet.patternPage();
    page->selectGun(gun);
    page->selectBead(1);
    QApplication::processEvents();
    guns << sheet.grab();
  }
  QPixmap all(guns[0].width(), guns[0].height() * 4);
  all.fill(Qt::white);
  QPainter p(&all);
  for (int i = 0; i < guns.size(); ++i) p.drawPixmap(0, i * guns[0].height(), guns[i]);
  // Painting must end before the pixmap is handed back, as the painter still holds it until then.
  p.end();
  return all;
}

QPixmap unitCopyShot(CMainFrame* frame, CChildFrame* project) { return programsPageShot(frame, project); }

// The technician's drag, as the window system would deliver it.
void dragOn(QWidget* w, int from, int to) {
  const auto send = [w](QEvent::Type type, int x, Qt::MouseButtons held) {
    const QPointF at(x, w->height() / 2.0);
    // Qt reports a move with no button of its own; the button held down is passed separately in
    // `held`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  // One move per pixel in either direction: from 10 to 13 sends 10, 11 and 12, and the line below
  // adds 13. With from equal to to, the loop sends nothing and one move remains.
  for (int x = from; x != to; x += from < to ? 1 : -1) send(QEvent::MouseMove, x, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The program sheet after a bead was dragged along: its Undo button offers
// the move, Redo rests.
QPixmap sheetShot(CChildFrame* project) {
  CMorletDoc& doc = project->document();
  if (doc.m_programs.size() < 2) AddProgram(doc, 1, "Demo pattern");
  CProgram& program = doc.m_programs[1];
  program.m_channels[0].m_beads = {{10, 30}, {60, 25}, {120, 40}};
  CProgramSheet sheet(doc, program);
  sheet.resize(760, 520);
  sheet.show();
  // The sheet has to be laid out before the drag, because the pixel positions below are worked out
  // from the editor's width.
  QApplication::processEvents();
  CBeadEditor* editor = sheet.patternPage()->beadEditor();
  const BeadAxis& axis = editor->editing().axis();
  dragOn(editor, axis.toPixel(70, editor->width()), axis.toPixel(83, editor->width()));
  QApplication::processEvents();
  return sheet.grab();
}

}  // namespace

bool editProgramForUnitCopyShot(CMainFrame& frame) {
  CChildFrame* project = frame.activeProject();
  // Index 2 is edited below, so at least three entries are needed; otherwise nothing is changed.
  if (!project || project->document().m_programs.size() < 3) return false;
  CProgram& two = project->document().m_programs[2];
  CChannel& gun1 = two.m_channels[0];
  gun1.m_wBeadType = CChannel::kStitch;
  gun1.m_nGlueSavings = 40;
  if (!gun1.m_beads.empty()) gun1.m_beads.pop_back();
  project->document().SetModifiedFlag(true);
  return true;
}

QPixmap editorScreenshot(CMainFrame* frame, const QString& what) {
  CChildFrame* project = frame->activeProject();
  if (!project) return {};
  if (what == "programs") return programsShot(frame, project);
  if (what == "unitcopy") return unitCopyShot(frame, project);
  if (what == "pattern") return patternShot(project);
  if (what == "sheet") return sheetShot(project);
  return {};
}

}  // namespace zelvane
