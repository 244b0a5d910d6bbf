/*
 * Paints two pictures, loaded once at construction, on every paint of the workspace: the fill
 * stretched to the full size, then the logo over it.
 */
#include "shell/MdiBackground.h"

#include <QPainter>

#include "shell/IconSet.h"

namespace zelvane {

MdiBackground::MdiBackground(QWidget* parent)
    : QMdiArea(parent), m_fill(picture("background_fill", QSize(500, 350))),
      m_logo(picture("background_logo", QSize(500, 350))) {
  setObjectName("MdiBackground");
}

void MdiBackground::paintEvent(QPaintEvent*) {
  // A QMdiArea is a scroll area, so its paint events are for the viewport and the painter has to
  // be opened on that widget.
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  p.drawPixmap(area, m_fill);
  p.drawPixmap((area.width() - 500) / 2, area.height() / 2 - 175, m_logo);
}

}  // namespace zelvane
