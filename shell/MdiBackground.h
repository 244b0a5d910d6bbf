#pragma once
#include <QMdiArea>
#include <QPixmap>

namespace zelvane {

// The workspace behind the project windows: a blue picture stretched over
// the whole area and the product picture centred on it.
class MdiBackground : public QMdiArea {
  Q_OBJECT
 public:
  explicit MdiBackground(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_fill;
  QPixmap m_logo;
};

}  // namespace zelvane
