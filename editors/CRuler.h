#pragma once
#include <QColor>
#include <QWidget>

#include "editors/editing/RulerScale.h"

namespace zelvane {

// A scale with numbered major ticks and unnumbered minor ticks between a
// minimum and a maximum, horizontal or vertical. A click lets the technician
// type new limits; the owner follows through limitsChanged().
class CRuler : public QWidget {
  Q_OBJECT
 public:
  explicit CRuler(QWidget* parent = nullptr);

  void setLimits(float minimum, float maximum);
  float minimum() const { return m_min; }
  float maximum() const { return m_max; }
  // 0: "mm", 1: "in"; other values keep the unit text.
  void setUnitSelector(float selector);
  QString unitText() const { return m_unitText; }
  void setVertical(bool vertical) { m_vertical = vertical; }
  void setOtherSide(bool otherSide) { m_otherSide = otherSide; }
  void setReversed(bool reversed) { m_reversed = reversed; }
  void setAutoStep(bool autoStep) { m_autoStep = autoStep; }
  void setStep(RulerStep step) { m_step = step; }
  RulerStep step() const { return m_step; }
  void setTickLengths(int minor, int half, int major) { m_minorLen = minor, m_halfLen = half, m_majorLen = major; }
  void setMargins(int start, int end) { m_startMargin = start, m_endMargin = end; }

  // The step painting uses: the automatic rule with this font's metrics.
  RulerStep currentStep() const;
  // Labels of the numbered ticks as painted (the first carries the unit).
  QStringList labels() const;
  int valueToPixel(double value) const;
  double pixelToValue(int pixel) const;
  QSize sizeHint() const override;

 signals:
  void limitsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int length() const { return m_vertical ? height() : width(); }
  std::vector<RulerTick> ticks() const;

  float m_min = 0.0f;
  float m_max = 10.0f;
  QString m_unitText = "mm";
  bool m_vertical = false;
  bool m_otherSide = false;
  bool m_reversed = false;
  bool m_autoStep = true;
  bool m_bevel = true;
  bool m_frame = true;
  RulerStep m_step{10, 10};
  int m_minorLen = 5;
  int m_halfLen = 10;
  int m_majorLen = 15;
  int m_startMargin = 0;
  int m_endMargin = 0;
  QColor m_tickColour = Qt::black;
};

}  // namespace zelvane
