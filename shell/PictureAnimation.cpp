/*
 * Moves a label through frames 0 to 9 with a timer that is stopped on the last one; in Loop mode a
 * single shot then calls start again.
 */
#include "shell/PictureAnimation.h"

#include <QLabel>

#include "shell/IconSet.h"

namespace zelvane {

PictureAnimation::PictureAnimation(QLabel* target, Mode mode, QObject* parent)
    : QObject(parent), m_target(target), m_mode(mode) {
  connect(&m_timer, &QTimer::timeout, this, &PictureAnimation::step);
}

void PictureAnimation::start() {
  m_frame = 0;
  show();
  m_timer.start(200);
}

void PictureAnimation::show() { m_target->setPixmap(animationFrame(m_frame).pixmap(64, 64)); }

void PictureAnimation::step() {
  if (m_frame < 9) {
    ++m_frame;
    show();
    if (m_frame == 9) {
      m_timer.stop();
      // A label hidden at this moment ends the loop until start is called again. Passing this as
      // context drops the pending shot if the object is destroyed first.
      if (m_mode == Mode::Loop) QTimer::singleShot(2000, this, [this] { if (m_target->isVisible()) start(); });
    }
  }
}

}  // namespace zelvane
