#pragma once
// Helpers of the editor widget tests: answering a modal dialog of a given
// class, and dragging the pointer across a control with QTest.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "editors/ProgramLink.h"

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

// Interactive controls a screen reader could not name: no text of their own
// and no accessible name (icon-only buttons, edits, lists, custom controls).
inline QStringList unnamedControls(QWidget* root, const QStringList& customClasses) {
  QStringList unnamed;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
    const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                       qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                       customClasses.contains(w->metaObject()->className());
    if (!button && !field) continue;
    bool insideList = false;  // a list's own header and scroll bars belong to the list
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
      insideList |= qobject_cast<QAbstractItemView*>(p) != nullptr;
    if (insideList) continue;
    const bool named = !w->accessibleName().isEmpty() || (button && !static_cast<QAbstractButton*>(w)->text().isEmpty());
    if (!named) unnamed << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
  }
  return unnamed;
}

// Press at `from`, move through `path` with the button held, release at the
// last point: what a technician's drag sends.
inline void dragAcross(QWidget* w, int from, const std::vector<int>& path, int y = -1) {
  if (y < 0) y = w->height() / 2;
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
  for (int x : path) QTest::mouseMove(w, QPoint(x, y));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(path.empty() ? from : path.back(), y));
}

// The Pattern page's link in tests: counts what the page reports and reaches
// nothing else (the page has no use for the session or the transfers).
class CountingLink : public zelvane::ProgramLink {
 public:
  zelvane::UnitSession& session() override { throw std::logic_error("the Pattern page has no use for the session"); }
  zelvane::ProjectTransfer& transfer() override { throw std::logic_error("nor for transfers"); }
  void markProgramsChanged() override { ++changes; }
  void transferStarted() override {}
  void openProgram(CMorletDoc&, CProgram&, QWidget*) override {}
  int changes = 0;
};
