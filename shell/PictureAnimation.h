#pragma once
#include <QObject>
#include <QTimer>

class QLabel;

namespace zelvane {

// Steps a label through the ten bead pictures every 200 ms. Once: stops on
// the last frame (splash). Looping: after the last frame pauses 2 s and
// starts again (About box).
class PictureAnimation : public QObject {
  Q_OBJECT
 public:
  enum class Mode { Once, Loop };
  PictureAnimation(QLabel* target, Mode mode, QObject* parent = nullptr);
  void start();
  int frame() const { return m_frame; }
  bool running() const { return m_timer.isActive(); }

 private:
  void step();
  void show();

  QLabel* m_target;
  Mode m_mode;
  QTimer m_timer;
  int m_frame = 0;
};

}  // namespace zelvane
