/*
 * Draws one channel's beads and turns mouse and key events into calls on m_editing, which holds
 * the channel, the selection and the drag state. Pointer handlers pass the pixel position with the
 * current width, and the returned PointerOutcome says whether to emit beadSelected or, during a
 * drag, show a refusal. The widget keeps no copy of that state, so a change made directly through
 * editing() needs its own update().
 */
#include "editors/CBeadEditor.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "model/Channel.h"

namespace zelvane {
namespace {
const QColor kStrip(192, 192, 192);
const QColor kDarkGray(128, 128, 128);
const QColor kSelected(0, 0, 255);
const QColor kBead(255, 255, 0);

int pointerX(const QMouseEvent* event) { return qRound(event->position().x()); }
}  // namespace

CBeadEditor::CBeadEditor(QWidget* parent) : QWidget(parent) {
  setObjectName("BeadEditor");
  setAccessibleName("Bead editor");
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends move events just while a button is down, and the cursor could not
  // change on hovering.
  setMouseTracking(true);
  setMinimumHeight(30);
  // Passes the editing object's change callback on as the Qt signal. Capturing this is sound
  // because m_editing is a member and dies with the widget.
  m_editing.onModified = [this] { emit modified(); };
}

void CBeadEditor::setChannel(CChannel* channel, int channelIndex) {
  m_editing.setChannel(channel, channelIndex);
  update();
}

void CBeadEditor::setSelected(int index) {
  m_editing.setSelected(index);
  update();
}

void CBeadEditor::showRefusal(InsertRefusal refusal) {
  QMessageBox::critical(this, "Error", InsertRefusalMessage(refusal));
}

bool CBeadEditor::insertBead(float origin, float length) {
  const InsertRefusal refusal = m_editing.insertBead(origin, length, width());
  // Requested before the modal message box, whose event loop can paint the strip while the message
  // is open.
  update();
  if (refusal == InsertRefusal::None) return true;
  showRefusal(refusal);
  return false;
}

// Does not emit beadSelected itself; keyPressEvent does that afterwards, and other callers must
// follow the new selection themselves.
bool CBeadEditor::deleteSelected(bool ask) {
  // A negative index means no selection, so no question is asked.
  if (m_editing.selected() < 0) return false;
  if (ask && QMessageBox::question(this, "Verify", "Are you sure that you want to delete this bead?",
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  BeadUndoStack* undo = m_editing.undoStack();
  // The snapshot must be taken before the bead goes, and is recorded only if one was deleted.
  // Without an undo stack the deletion still happens but leaves no undo step.
  const ChannelSnapshot before = undo ? undo->snapshot(m_editing.channelIndex()) : ChannelSnapshot{};
  const bool deleted = m_editing.deleteSelected();
  if (deleted && undo) undo->record(m_editing.channelIndex(), "Delete Bead", before);
  update();
  return deleted;
}

// Needs a channel and a valid index; neither is checked here.
void CBeadEditor::paintBead(QPainter& p, int index, const QColor& colour) {
  const CChannel* channel = m_editing.channel();
  const CBead& bead = channel->m_beads[static_cast<size_t>(index)];
  // Painting also stores the bead's current list position in the bead, even though the reference
  // is const.
  bead.m_nIndex = index;
  const int h = height();
  // Both ends are converted from bead positions, so the rounding of a pixel length is not added to
  // that of the left edge.
  const int left = m_editing.axis().toPixel(bead.m_fOrigin, width());
  const int right = m_editing.axis().toPixel(bead.m_fOrigin + bead.m_fLength, width());
  // The bar keeps 8 pixels free above and below: at a height of 34 it is 18 high with a radius of
  // 9. The lower limit of 1 keeps a very short bead visible.
  const QRect r(left, 8, std::max(right - left, 1), std::max(h - 16, 1));
  const qreal radius = r.height() / 2.0;
  const uint16_t type = channel->m_wBeadType;
  // Random Length beads take the strip's own grey and ignore the colour passed in, so selection
  // does not change how they look.
  if (type == CChannel::kRandomLength) {
    p.setPen(kStrip);
    p.setBrush(kStrip);
    p.drawRoundedRect(r, radius, radius);
    return;
  }
  p.setPen(Qt::black);
  p.setBrush(colour);
  p.drawRoundedRect(r, radius, radius);
  // Types other than Solid get a cross pattern on top. The gaps in the pattern are transparent, so
  // yellow or blue still shows through.
  if (type != CChannel::kSolid) {
    p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
    p.drawRoundedRect(r, radius, radius);
  }
}

void CBeadEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), kStrip);
  if (hasFocus()) {
    // A dotted frame on the outermost pixels shows where the Delete key goes.
    p.setPen(Qt::black);
    for (int x = 1; x < w; x += 2) p.drawPoint(x, 0), p.drawPoint(x, h - 1);
    for (int y = 1; y < h; y += 2) p.drawPoint(0, y), p.drawPoint(w - 1, y);
  }
  // White at the bottom and right with dark grey at the top and left makes the strip look sunken.
  // These lines lie one pixel inside the focus frame.
  p.setPen(Qt::white);
  p.drawLine(1, h - 2, w - 2, h - 2);
  p.drawLine(w - 2, h - 2, w - 2, 1);
  p.setPen(kDarkGray);
  p.drawLine(1, h - 2, 1, 1);
  p.drawLine(1, 1, w - 2, 1);
  p.fillRect(QRect(2, 2, w - 4, h - 4), kStrip);
  // The frame is drawn even without a channel; the beads are not, because paintBead dereferences
  // it.
  if (!m_editing.channel()) return;
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < m_editing.beadCount(); ++i) paintBead(p, i, i == m_editing.selected() ? kSelected : kBead);
}

void CBeadEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const PointerOutcome out = m_editing.press(pointerX(event), width());
  update();
  if (out.notify) emit beadSelected(m_editing.selected());
}

void CBeadEditor::mouseMoveEvent(QMouseEvent* event) {
  const int x = pointerX(event);
  // With no press in progress, a move just picks the cursor for what lies under the pointer.
  if (!m_editing.pressed()) {
    switch (m_editing.shapeAt(x, width())) {
      case PointerShape::Arrow: setCursor(Qt::ArrowCursor); break;
      case PointerShape::Cross: setCursor(Qt::CrossCursor); break;
      case PointerShape::SizeHorizontal: setCursor(Qt::SizeHorCursor); break;
    }
    return;
  }
  const PointerOutcome out = m_editing.move(x, width());
  // A refused drag step repaints and shows its message, and returns without emitting beadSelected.
  if (out.refused != InsertRefusal::None) {
    update();
    showRefusal(out.refused);
    return;
  }
  if (out.notify) {
    update();
    emit beadSelected(m_editing.selected());
  }
}

void CBeadEditor::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const PointerOutcome out = m_editing.release(pointerX(event), width());
  update();
  if (out.notify) emit beadSelected(m_editing.selected());
}

void CBeadEditor::keyPressEvent(QKeyEvent* event) {
  // Delete is consumed here even when nothing is selected or the question is answered with No, so
  // it does not reach the parent widget.
  if (event->key() == Qt::Key_Delete) {
    if (deleteSelected(true)) emit beadSelected(m_editing.selected());
    return;
  }
  QWidget::keyPressEvent(event);
}

// The dotted frame depends on hasFocus(), so gaining or losing focus needs a repaint.
void CBeadEditor::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void CBeadEditor::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace zelvane
