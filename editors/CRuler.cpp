/*
 * Draws a scale between two limits and converts between values and pixels along it. Ticks and
 * labels are not stored: each paint or query works them out from the limits, the widget's length
 * and the current step, so a setter only has to store its value and ask for a repaint. A left
 * click lets the user type new limits, which limitsChanged then reports.
 */
#include "editors/CRuler.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "editors/ProgramDialogs.h"

namespace zelvane {
namespace {
const QColor kBackground(236, 236, 0);

QFont rulerFont() {
  QFont font("Arial");
  font.setPointSize(8);
  return font;
}
}  // namespace

CRuler::CRuler(QWidget* parent) : QWidget(parent) {
  setObjectName("Ruler");
  setAccessibleName("Ruler");
  setFont(rulerFont());
  setCursor(Qt::ArrowCursor);
}

// Does not emit limitsChanged, so a page setting the limits gets no signal back. The order of the
// limits is not checked here.
void CRuler::setLimits(float minimum, float maximum) {
  m_min = minimum;
  m_max = maximum;
  update();
}

// Changes only the unit text, not the limits, which the caller must give in the matching unit. A
// selector other than 0 or 1 keeps the current text.
void CRuler::setUnitSelector(float selector) {
  if (selector == 0.0f) m_unitText = "mm";
  if (selector == 1.0f) m_unitText = "in";
  update();
}

QSize CRuler::sizeHint() const { return m_vertical ? QSize(40, 200) : QSize(480, 24); }

// An automatic step depends on the room a label needs: its width on a horizontal ruler, its height
// on a vertical one. The scale is pixels per unit, so 0 to 500 over 500 free pixels gives 1. An
// empty range gives 0 instead of a division by zero.
RulerStep CRuler::currentStep() const {
  if (!m_autoStep) return m_step;
  const QFontMetrics metrics(font());
  const QString widest = QString::fromStdString(RulerWidestLabel(m_max));
  const int needed = m_vertical ? metrics.height() : metrics.horizontalAdvance(widest);
  const double range = static_cast<double>(m_max) - m_min;
  const double scale = range > 0 ? (length() - m_startMargin - m_endMargin) / range : 0.0;
  return AutoRulerStep(scale, needed);
}

std::vector<RulerTick> CRuler::ticks() const {
  return RulerTicks(m_min, m_max, currentStep(), m_unitText.toStdString(), m_otherSide);
}

QStringList CRuler::labels() const {
  QStringList result;
  for (const RulerTick& t : ticks())
    if (t.kind == TickKind::Major) result << QString::fromStdString(t.label);
  return result;
}

int CRuler::valueToPixel(double value) const {
  return RulerPixel(value, m_min, m_max, length(), m_startMargin, m_endMargin, m_reversed);
}

// With limits 0 and 500, 510 pixels and a start margin of 10, the scale is 1 and pixel 60 gives
// 50.
double CRuler::pixelToValue(int pixel) const {
  const double range = static_cast<double>(m_max) - m_min;
  const double scale = (length() - m_startMargin - m_endMargin) / range;
  // The negated test also catches NaN, and reversed limits give a negative scale; both return the
  // minimum.
  if (!(scale > 0)) return m_min;
  // The +1 makes the last pixel the minimum when reversed: over 500 pixels without margins, limits
  // 0 and 500, pixel 499 gives 0.
  return m_reversed ? m_max - (pixel - m_endMargin + 1) / scale : m_min + (pixel - m_startMargin) / scale;
}

void CRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), kBackground);
  p.setPen(m_frame ? m_tickColour : kBackground);
  p.drawRect(0, 0, w - 1, h - 1);
  if (m_frame) {
    p.setPen(Qt::black);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, h - 1, w - 1, 0);
  }
  if (m_bevel) {
    p.setPen(Qt::white);
    p.drawLine(1, h - 2, 1, 1);
    p.drawLine(1, 1, w - 2, 1);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(2, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, h - 2, w - 2, 2);
  }
  // Moves the ticks of a horizontal ruler clear of the two-pixel bevel.
  const int off = m_bevel ? 2 : 0;
  const QFontMetrics metrics(font());
  p.setPen(m_tickColour);
  for (const RulerTick& tick : ticks()) {
    const int len = tick.kind == TickKind::Major ? m_majorLen : tick.kind == TickKind::Half ? m_halfLen : m_minorLen;
    const int at = valueToPixel(tick.value);
    const QString text = QString::fromStdString(tick.label);
    const int tw = metrics.horizontalAdvance(text), th = metrics.height();
    if (!m_vertical) {
      if (!m_otherSide) p.drawLine(at, h - off, at, h - len - off);
      else p.drawLine(at, off, at, len);
      // Half and minor ticks end here, as only major ticks are labelled.
      if (tick.kind != TickKind::Major) continue;
      const int x = m_reversed ? at - tw - 2 : at + 2;
      const int y = m_otherSide ? h - th - 2 : 2;
      p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
    } else {
      if (!m_otherSide) p.drawLine(w, at, w - len, at);
      else p.drawLine(0, at, len, at);
      if (tick.kind != TickKind::Major) continue;
      const int x = m_otherSide ? w - tw - 2 : 2;
      const int y = m_reversed ? at - th - 1 : at + (m_otherSide ? 2 : 1);
      p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
    }
  }
}

void CRuler::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  CLimitsDlg dlg(m_min, m_max, m_unitText, m_unitText, this);
  if (dlg.exec() != QDialog::Accepted) return;
  // Equal limits are refused too, since pixelToValue divides by their difference. The old limits
  // then stay.
  if (!(dlg.maxValue() > dlg.minValue())) {
    QMessageBox::critical(this, "Invalid Settings",
                          "Invalid ruler settings.  The maximum must be greater than the minimum.");
    return;
  }
  // Stored before the signal, so a receiver that asks the ruler sees the new limits.
  setLimits(static_cast<float>(dlg.minValue()), static_cast<float>(dlg.maxValue()));
  emit limitsChanged();
}

}  // namespace zelvane
