#pragma once
#include <QDockWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace zelvane {

// The "Network Control" bar: who controls the unit (this program or the
// operator panel) and the unit selector, which is kept up to date but hidden.
class NetworkBar : public QDockWidget {
  Q_OBJECT
 public:
  explicit NetworkBar(QWidget* parent = nullptr);

  QToolButton* pcButton() const { return m_pc; }
  QToolButton* panelButton() const { return m_panel; }
  QLabel* controlText() const { return m_text; }
  QComboBox* unitSelector() const { return m_units; }

  void showControl(bool pcHasControl);
  // Entries as "%d  %s" / "A  %s"; selects the one for selectedUnit (if listed).
  void fillUnits(const QStringList& entries, int selectedUnit);

 private:
  QToolButton* m_pc;
  QToolButton* m_panel;
  QLabel* m_text;
  QComboBox* m_units;
};

}  // namespace zelvane
