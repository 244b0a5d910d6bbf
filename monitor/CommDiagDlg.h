#pragma once
#include <QDialog>
#include <QTimer>

class QGridLayout;
class QLabel;

namespace zelvane {

class UnitSession;

// Service window for a line that misbehaves: what the link library knows of
// its port and traffic ("From DLL") and the unit's own error counters
// ("From Unit", asked for through the data selector), refreshed every second.
class CCommDiagDlg : public QDialog {
  Q_OBJECT
 public:
  CCommDiagDlg(UnitSession& session, QWidget* parent = nullptr);
  // One 1 s step (also called by the timer).
  void poll();
  // The value label of a field by its caption, e.g. "Baud Rate:" or "Frame".
  QLabel* field(const QString& caption) const;

 private:
  QLabel* addField(QGridLayout* grid, int row, const QString& caption, const QString& initial = "Static");
  void showLinkDetails();

  UnitSession& m_session;
  QList<QPair<QString, QLabel*>> m_fields;
  QTimer m_timer;
};

}  // namespace zelvane
