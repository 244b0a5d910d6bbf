#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;

namespace zelvane {

class UnitSession;

// Service window: the unit's identification from the last get and its live
// encoder count, asked for every 500 ms through the data selector.
class CDiagnosticsDlg : public QDialog {
  Q_OBJECT
 public:
  CDiagnosticsDlg(UnitSession& session, QWidget* parent = nullptr);
  QLabel* encoderValue() const { return m_encoder; }
  // One 500 ms step (also called by the timer).
  void poll();

 private:
  UnitSession& m_session;
  QLabel* m_encoder = nullptr;
  QTimer m_timer;
};

}  // namespace zelvane
