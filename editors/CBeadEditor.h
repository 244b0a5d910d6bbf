#pragma once
#include <QWidget>

#include "editors/editing/BeadEditing.h"

class CChannel;

namespace zelvane {

// The strip that shows one gun's beads as rounded bars under the ruler and
// lets the technician select, draw, move, stretch and delete them with the
// mouse and the Delete key. The rules are BeadEditing's; this paints and
// forwards input, and shows the refusals.
class CBeadEditor : public QWidget {
  Q_OBJECT
 public:
  explicit CBeadEditor(QWidget* parent = nullptr);

  BeadEditing& editing() { return m_editing; }
  const BeadEditing& editing() const { return m_editing; }
  void setChannel(CChannel* channel, int channelIndex);
  void setUnits(uint16_t units) { m_editing.setUnits(units); }
  int selected() const { return m_editing.selected(); }
  void setSelected(int index);

  // With its message on a refusal; true when the bead went in.
  bool insertBead(float origin, float length);
  // Asks first when `ask`; true when a bead was deleted.
  bool deleteSelected(bool ask);
  QSize sizeHint() const override { return QSize(480, 34); }

 signals:
  // The selected bead (-1 for none) after a press, a drag step or a release.
  void beadSelected(int index);
  // The channel's beads changed.
  void modified();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showRefusal(InsertRefusal refusal);
  void paintBead(class QPainter& p, int index, const QColor& colour);

  BeadEditing m_editing;
};

}  // namespace zelvane
