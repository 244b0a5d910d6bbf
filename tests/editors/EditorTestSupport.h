#pragma once
// Helpers of the editor widget tests: answering a modal dialog of a given
// class, and dragging the pointer across a control with QTest.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// Once a modal dialog of class T is up, `answer` fills and closes it. Stays
// armed until it has answered once (or the object goes).
template <class T>
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::function<void(T*)> answer) : m_answer(std::move(answer)), m_timer(new QTimer) {
    m_timer->setInterval(5);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible() || m_answered) return;
      m_answered = true;
      m_answer(dlg);
    });
    m_timer->start();
  }
  bool answered() const { return m_answered; }

 private:
  std::function<void(T*)> m_answer;
  std::unique_ptr<QTimer> m_timer;
  bool m_answered = false;
};

// Press at `from`, move through `path` with the button held, release at the
// last point: what a technician's drag sends.
inline void dragAcross(QWidget* w, int from, const std::vector<int>& path, int y = -1) {
  if (y < 0) y = w->height() / 2;
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
  for (int x : path) QTest::mouseMove(w, QPoint(x, y));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(path.empty() ? from : path.back(), y));
}
