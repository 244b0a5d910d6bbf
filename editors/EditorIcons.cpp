/*
 * Draws each icon with a painter on a transparent 16 by 16 pixmap, so all coordinates are pixels
 * on that small grid. One switch picks the drawing, and shapes that several icons share come from
 * helpers that work on the same painter. Pen, brush and transform carry over from one call to the
 * next, so a case sets what it needs before each shape and draws from back to front.
 */
#include "editors/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zelvane {
namespace {

// The horizontal bar belongs to both zoom icons, and plus adds the vertical one. The circle runs
// from 2 to 11, so the bars cross at its centre, 6.5. It relies on the painter having no brush
// yet, which leaves the glass transparent.
void magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(Qt::black, 1.6));
  p.drawEllipse(QRectF(2, 2, 9, 9));
  p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
  if (plus) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

// Half the height as corner radius makes the ends round: a height of 5 gives 2.5. The pen and fill
// stay set afterwards.
void bead(QPainter& p, QRectF r, QColor fill) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// A hooked arrow turning back (undo) or forward (redo).
void turnArrow(QPainter& p, bool forward) {
  // Mirrors the drawing about the middle: x becomes 16 - x, so the arrow tip moves from 1 to 15.
  // The translation has to come first; the other way round the arrow would land outside the
  // pixmap.
  if (forward) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  p.setPen(QPen(QColor(0, 70, 160), 1.8));
  // Without this a brush would fill the open hook. The arrowhead below is the opposite, filled and
  // without an outline.
  p.setBrush(Qt::NoBrush);
  QPainterPath hook;
  hook.moveTo(4, 6);
  hook.lineTo(10, 6);
  hook.cubicTo(15, 6, 15, 14, 10, 14);
  hook.lineTo(6, 14);
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 70, 160));
  p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(6, 2), QPointF(6, 10)}));
}

}  // namespace

QIcon editorIcon(EditorIcon which) {
  QPixmap pm(16, 16);
  // A new pixmap has undefined content, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (which) {
    case EditorIcon::ZoomIn: magnifier(p, true); break;
    case EditorIcon::ZoomOut: magnifier(p, false); break;
    case EditorIcon::ShowAll:
      p.setPen(QPen(Qt::black, 1.4));
      p.drawLine(1, 8, 15, 8);
      p.drawLine(1, 8, 4, 5), p.drawLine(1, 8, 4, 11);
      p.drawLine(15, 8, 12, 5), p.drawLine(15, 8, 12, 11);
      break;
    case EditorIcon::Delete:
      p.setPen(QPen(QColor(200, 0, 0), 2.2));
      p.drawLine(3, 3, 13, 13), p.drawLine(13, 3, 3, 13);
      break;
    case EditorIcon::Copy:
      bead(p, QRectF(1, 2, 11, 5), Qt::yellow);
      bead(p, QRectF(4, 9, 11, 5), Qt::yellow);
      break;
    case EditorIcon::Paste:
      p.setPen(Qt::black);
      p.setBrush(QColor(190, 150, 90));
      p.drawRect(QRectF(2.5, 2.5, 11, 12));
      // Drawn after the board so that it lies on top.
      bead(p, QRectF(4, 7, 8, 4), Qt::yellow);
      break;
    case EditorIcon::NewBead:
      bead(p, QRectF(1, 6, 10, 5), Qt::yellow);
      // Set again because bead() left a thin black pen.
      p.setPen(QPen(QColor(0, 128, 0), 2));
      p.drawLine(12, 2, 12, 8), p.drawLine(9, 5, 15, 5);
      break;
    case EditorIcon::Origin:
      p.setPen(QPen(Qt::black, 1.4));
      p.drawLine(3, 2, 3, 14);
      p.drawLine(3, 8, 13, 8), p.drawLine(13, 8, 10, 5), p.drawLine(13, 8, 10, 11);
      break;
    case EditorIcon::Length:
      p.setPen(QPen(Qt::black, 1.4));
      p.drawLine(1, 3, 1, 13), p.drawLine(15, 3, 15, 13);
      p.drawLine(2, 8, 14, 8);
      break;
    case EditorIcon::Running:
      p.setPen(Qt::black);
      p.setBrush(QColor(0, 170, 0));
      p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
      break;
    case EditorIcon::Program:
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 1.5, 9, 13));
      p.drawLine(5, 5, 11, 5), p.drawLine(5, 8, 11, 8), p.drawLine(5, 11, 9, 11);
      break;
    case EditorIcon::Undo: turnArrow(p, false); break;
    case EditorIcon::Redo: turnArrow(p, true); break;
  }
  return QIcon(pm);
}

}  // namespace zelvane
