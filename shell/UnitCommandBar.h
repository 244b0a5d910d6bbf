#pragma once
#include <QToolBar>

#include "shell/IconSet.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace zelvane {

// The "Commands" bar: Get and Send, the unit's run state, ON and OFF, the
// purge gun list with the Test button, and STATUS. It only shows what the
// frame decides; the frame connects the buttons to its commands.
class UnitCommandBar : public QToolBar {
  Q_OBJECT
 public:
  explicit UnitCommandBar(QWidget* parent = nullptr);

  QToolButton* getButton() const { return m_get; }
  QToolButton* sendButton() const { return m_send; }
  QToolButton* onButton() const { return m_on; }
  QToolButton* offButton() const { return m_off; }
  QToolButton* testButton() const { return m_test; }
  QToolButton* statusButton() const { return m_status; }
  QComboBox* purgeList() const { return m_purge; }
  QLabel* runStateLabel() const { return m_runState; }

  // Purge choice as the core wants it: 0 none, 1..4 a gun, 5 all guns.
  int purgeSelection() const;
  bool testHeld() const;

  // Run state label and the ON/OFF looks as the core decided them.
  void showRunState(const QString& label, bool onLit, bool enabled);
  void setSendHighlighted(bool highlighted);
  bool sendHighlighted() const { return m_sendHighlighted; }

 private:
  QToolButton* addIconButton(int id, const char* name, IconRole role, const QString& tip);

  QToolButton* m_get = nullptr;
  QToolButton* m_send = nullptr;
  QToolButton* m_on = nullptr;
  QToolButton* m_off = nullptr;
  QToolButton* m_test = nullptr;
  QToolButton* m_status = nullptr;
  QComboBox* m_purge = nullptr;
  QLabel* m_runState = nullptr;
  bool m_sendHighlighted = false;
  int m_shownRun = -1;  // -1 nothing shown yet, 0 stopped, 1 running
};

}  // namespace zelvane
