// The Pattern page's bead row: zoom, show all, pan, delete, copy, paste,
// new, the origin/length line with Add/Update, and undo/redo of bead edits.
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include "editors/CBeadEditor.h"
#include "editors/CChannelPage.h"
#include "editors/CNumEdit.h"
#include "editors/CRuler.h"
#include "editors/editing/ProgramList.h"
#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {
namespace {
// Shown by addOrUpdate() for a length of zero and for values the selected bead cannot take.
const char* const kInvalidBeadValues = "The Origin or Length values are not valid!";
}

// The step is filed under the gun now shown, so callers take the snapshot before they touch the
// beads and call this while the page is still on the same gun.
void CChannelPage::recordEdit(const char* label, const ChannelSnapshot& before) {
  m_undo.record(m_gun, label, before);
}

// Run through showBeadFields() after edits and selection changes, so menu text, enabling and
// tooltips stay in step with the undo list. Without a step the label is empty, and trimming
// removes the blank left after "&Undo".
void CChannelPage::refreshUndoActions() {
  // The entries name the step they take back or do again ("Undo Move Bead").
  m_undoAction->setText(QString("&Undo %1").arg(QString::fromStdString(m_undo.undoLabel())).trimmed());
  m_redoAction->setText(QString("&Redo %1").arg(QString::fromStdString(m_undo.redoLabel())).trimmed());
  m_undoAction->setEnabled(m_undo.canUndo());
  m_redoAction->setEnabled(m_undo.canRedo());
  // The tooltip joins verb, step and the action's first key, such as "Undo Add Bead (Ctrl+Z)". An
  // empty step gives the fixed text instead.
  const auto tip = [](const char* verb, const std::string& step, const QAction* action, const char* none) {
    if (step.empty()) return QString(none);
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    return QString("%1 %2 (%3)").arg(verb, QString::fromStdString(step), key);
  };
  m_undoAction->setToolTip(tip("Undo", m_undo.undoLabel(), m_undoAction, "Nothing to undo"));
  m_redoAction->setToolTip(tip("Redo", m_undo.redoLabel(), m_redoAction, "Nothing to redo"));
}

// An empty channel shows a blank rather than 0.
void CChannelPage::showBeadCount() {
  const int count = m_editor->editing().beadCount();
  m_beadCount->setText(count > 0 ? QString::number(count) : QString());
}

void CChannelPage::clearBeadFields() {
  // Emptied by the page, not typed: no step of the fields' own undo, which
  // would hold back the undo key from the bead edits.
  m_originEdit->setText(QString());
  m_lengthEdit->setText(QString());
  m_beadNumber->clear();
}

// The index counts from 0 and the label from 1, so index 2 shows as bead 3. An index of -1, one
// past the end, or no channel empties the fields and turns the button back to Add. The caption is
// display only: addOrUpdate() decides by the editor's selection.
void CChannelPage::showBeadFields(int index) {
  const CChannel* c = channel();
  if (c && index >= 0 && index < static_cast<int>(c->m_beads.size())) {
    const CBead& bead = c->m_beads[static_cast<size_t>(index)];
    const int decimals = document().m_wUnits == CMorletDoc::kEnglish ? 1 : 0;
    m_originEdit->setText(CNumEdit::formatted(bead.m_fOrigin, decimals));
    m_lengthEdit->setText(CNumEdit::formatted(bead.m_fLength, decimals));
    m_addButton->setText("Upd&ate");
    m_beadNumber->setText(QString::number(index + 1));
  } else {
    clearBeadFields();
    m_addButton->setText("&Add");
  }
  showBeadCount();
  refreshUndoActions();
}

// The index is read back from the editor, so the fields describe what it really holds as selected.
void CChannelPage::selectBead(int index) {
  m_editor->setSelected(index);
  showBeadFields(m_editor->selected());
}

// Callers pass the result of an axis call as the argument. It is evaluated first, so the limits
// read here already include whatever that call changed.
void CChannelPage::showView(int scrollPosition) {
  const BeadAxis& axis = m_editor->editing().axis();
  m_ruler->setLimits(axis.viewMin, axis.viewMax);
  m_editor->update();
  // The scroll bar shows where the view is; the pan position all pages share
  // stays where the technician left it.
  const QSignalBlocker block(m_scroll);
  m_scroll->setValue(scrollPosition);
}

// Without a selection the typed values become a new bead, otherwise they replace those of the
// selected one. Outside English units both are rounded to whole numbers, which matches the 0
// decimals showBeadFields() displays.
void CChannelPage::addOrUpdate() {
  float origin = CNumEdit::leadingNumber(m_originEdit->text().left(50));
  float length = CNumEdit::leadingNumber(m_lengthEdit->text().left(50));
  if (document().m_wUnits != CMorletDoc::kEnglish) {
    origin = static_cast<float>(RoundNearest(origin));
    length = static_cast<float>(RoundNearest(length));
  }
  // Tested after the rounding: 0.4 becomes 0 and is refused in metric units, but stays 0.4 in
  // English units. The early return leaves the typed text in the fields for correction.
  if (length == 0.0f) {
    QMessageBox::critical(this, "Error", kInvalidBeadValues);
    return;
  }
  const ChannelSnapshot before = m_undo.snapshot(m_gun);
  const int selected = m_editor->selected();
  if (selected < 0) {
    // A step is recorded only when the bead went in, so a refused insert leaves no empty entry to
    // undo.
    if (m_editor->insertBead(origin, length)) {
      m_addButton->setText("Upd&ate");
      recordEdit("Add Bead", before);
    }
  } else if (m_editor->editing().canPlace(selected, origin, length)) {
    // canPlace() has passed both values before either is written. The bead is changed in place,
    // behind the editor's back, so the repaint and the change mark are requested here.
    CBead& bead = channel()->m_beads[static_cast<size_t>(selected)];
    bead.m_fOrigin = origin;
    bead.m_fLength = length;
    m_editor->update();
    markChanged();
    recordEdit("Update Bead", before);
  } else {
    QMessageBox::critical(this, "Error", kInvalidBeadValues);
  }
  // Reached after a refused placement too: the fields then return to the stored values of the
  // selected bead.
  showAll();
  showBeadFields(m_editor->selected());
}

// Without a channel the axis gets an empty bead list.
void CChannelPage::showAll() { showView(m_editor->editing().axis().showAll(channel() ? channel()->m_beads : std::vector<CBead>{})); }

void CChannelPage::zoomIn() { showView(m_editor->editing().axis().zoomIn()); }

void CChannelPage::zoomOut() { showView(m_editor->editing().axis().zoomOut(document().m_wUnits)); }

// Slider actions without a case, such as jumping to either end, are passed on as PanStep::Other.
void CChannelPage::panAction(int action) {
  PanStep step = PanStep::Other;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: step = PanStep::LineLeft; break;
    case QAbstractSlider::SliderSingleStepAdd: step = PanStep::LineRight; break;
    case QAbstractSlider::SliderPageStepSub: step = PanStep::PageLeft; break;
    case QAbstractSlider::SliderPageStepAdd: step = PanStep::PageRight; break;
    case QAbstractSlider::SliderMove: step = PanStep::Track; break;
    default: break;
  }
  // A reference, so the assignment below moves the position that all pages share.
  int& pan = SharedPanPosition();
  pan = NextPanPosition(pan, step, m_scroll->sliderPosition());
  // Qt emits actionTriggered() before the slider takes its new value, so the position set here
  // replaces the one the scroll bar had worked out.
  m_scroll->setSliderPosition(pan);
  m_editor->editing().axis().panTo(pan);
  const BeadAxis& axis = m_editor->editing().axis();
  m_ruler->setLimits(axis.viewMin, axis.viewMax);
  m_editor->update();
}

// The reverse of showView(): here the ruler is the source and the axis follows. The extent grows
// when needed but is not reduced: with an extent of 500, a typed maximum of 800 raises it to 800,
// while 300 leaves it at 500.
void CChannelPage::rulerLimitsChanged() {
  BeadAxis& axis = m_editor->editing().axis();
  axis.viewMin = m_ruler->minimum();
  axis.viewMax = m_ruler->maximum();
  if (axis.viewMax > axis.extentMax) axis.extentMax = axis.viewMax;
  m_editor->update();
}

void CChannelPage::deleteBeads() {
  CChannel* c = channel();
  if (!c) return;
  if (m_editor->selected() >= 0) {
    // The editor asks and records the step itself (the Delete key goes there too).
    if (m_editor->deleteSelected(true)) markChanged();
    // The selection is dropped whether or not the bead was deleted.
    m_editor->setSelected(-1);
    showBeadFields(-1);
    return;
  }
  if (QMessageBox::question(this, "Delete All Beads?",
                            "A bead is not selected!  Would you like to delete all the beads for this channel?",
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // Taken after the question, so answering No leaves the undo list alone.
  const ChannelSnapshot before = m_undo.snapshot(m_gun);
  // All of them, also when a file brought more than a channel should hold.
  c->m_beads.clear();
  recordEdit("Delete All Beads", before);
  m_editor->setSelected(-1);
  showBeadFields(-1);
  markChanged();
}

// The whole pattern is copied, whatever is selected. Copying a channel without beads replaces the
// earlier copy with an empty list.
void CChannelPage::copyBeads() {
  if (const CChannel* c = channel()) SharedBeadClipboard().beads = c->m_beads;
}

void CChannelPage::pasteBeads() {
  CChannel* c = channel();
  if (!c) return;
  const BeadClipboard& clipboard = SharedBeadClipboard();
  if (clipboard.empty()) {
    QMessageBox::critical(this, "Error", "Must copy beads prior to performing paste function.");
    return;
  }
  // Checked before the present beads are cleared. copyBeads() sets no limit, so a channel loaded
  // with too many beads can fill the clipboard beyond what may be pasted.
  if (static_cast<int>(clipboard.beads.size()) > CChannel::kMaxBeads) {
    QMessageBox::critical(this, "Error", InsertRefusalMessage(InsertRefusal::LimitReached));
    return;
  }
  if (!c->m_beads.empty() &&
      QMessageBox::question(this, "Verify", "Your present pattern will be replaced.  Are you sure?",
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // One snapshot covers the clearing and all the inserts, so a single undo brings the old pattern
  // back.
  const ChannelSnapshot before = m_undo.snapshot(m_gun);
  c->m_beads.clear();
  for (const CBead& bead : clipboard.beads) m_editor->insertBead(bead.m_fOrigin, bead.m_fLength);
  recordEdit("Paste Beads", before);
  m_editor->setSelected(-1);
  showBeadFields(-1);
  markChanged();
}

// Creates nothing yet. Dropping the selection makes the next addOrUpdate() insert a bead instead
// of changing one.
void CChannelPage::newBead() {
  m_editor->setSelected(-1);
  showBeadFields(-1);
  m_originEdit->setFocus(Qt::OtherFocusReason);
}

// Both fields report here. Code 0 moves on to the length, code 1 commits and returns to the
// origin. If no bead is selected after the commit, the fields are emptied for the next entry.
void CChannelPage::numEditEnter(int code) {
  if (code == 0) {
    m_lengthEdit->setFocus(Qt::TabFocusReason);
    m_lengthEdit->selectAll();
  } else if (code == 1) {
    addOrUpdate();
    m_originEdit->setFocus(Qt::TabFocusReason);
    if (m_editor->selected() < 0) {
      clearBeadFields();
      showBeadCount();
    }
  }
}

bool CChannelPage::undo() {
  if (!m_undo.canUndo()) return false;
  // A step on another gun is undone where the technician can see it.
  const int target = m_undo.undoChannel();
  // The gun is switched before the step is taken, because afterUndoStep() refreshes the page from
  // the current channel. If selectGun() refuses, the step stays in the list.
  if (target != m_gun && !selectGun(target)) return false;
  afterUndoStep(m_undo.undo());
  return true;
}

// Mirrors undo(), with the same switch of gun before the step.
bool CChannelPage::redo() {
  if (!m_undo.canRedo()) return false;
  const int target = m_undo.redoChannel();
  if (target != m_gun && !selectGun(target)) return false;
  afterUndoStep(m_undo.redo());
  return true;
}

// A negative result means no channel was changed, and the page stays as it is.
void CChannelPage::afterUndoStep(int changed) {
  if (changed < 0) return;
  const CChannel* c = channel();
  m_beadType = radioForCode(c->m_wBeadType);
  // setChecked() does not emit idClicked(), so the restored type is shown without running
  // onBeadType() as if the technician had chosen it.
  if (QAbstractButton* b = m_beadTypes->button(m_beadType)) b->setChecked(true);
  applyEnabling();
  // The restored list may hold other beads at the old index, so the selection cannot be kept.
  m_editor->setSelected(-1);
  showBeadFields(-1);
  m_editor->editing().axis().fitExtentToBeads(c->m_beads);
  m_ruler->update();
  markChanged();
}

}  // namespace zelvane
