#pragma once
#include <QWidget>

namespace zelvane {

class PictureAnimation;

// The borderless start-up window: product name, notice and the bead
// animation. A click hides it; otherwise the frame hides it after 16 ticks.
class CSplashDlg : public QWidget {
  Q_OBJECT
 public:
  explicit CSplashDlg(QWidget* parent = nullptr);
  void showCentered();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureAnimation* m_animation;
};

}  // namespace zelvane
