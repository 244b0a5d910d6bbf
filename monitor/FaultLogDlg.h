#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "exchange/LinkState.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zelvane {

// The unit's last ten faults, one entry at a time: the fault, the active
// program, line speed, hours of operation, and the warnings present then.
// Modal; works on a copy of the fault log the last get read.
class CFaultLogDlg : public QDialog {
  Q_OBJECT
 public:
  CFaultLogDlg(const std::array<uint8_t, kListSize>& hostOrderLog, bool englishUnits, QWidget* parent = nullptr);

  int entry() const { return m_entry; }
  void showEntry(int index);
  QPushButton* nextButton() const { return m_next; }
  QPushButton* backButton() const { return m_back; }

 private:
  QLabel* value(const char* name, const QString& accessible);

  std::array<uint8_t, kListSize> m_log;
  bool m_english;
  int m_entry = 0;
  QLabel* m_fault = nullptr;
  QLabel* m_entryLine = nullptr;
  QLabel* m_program = nullptr;
  QLabel* m_lineSpeed = nullptr;
  QLabel* m_speedUnit = nullptr;
  QLabel* m_totalHours = nullptr;
  QLabel* m_totalMinutes = nullptr;
  QLabel* m_sinceHours = nullptr;
  QLabel* m_sinceMinutes = nullptr;
  QListWidget* m_warnings = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_next = nullptr;
};

}  // namespace zelvane
