#pragma once
#include <QTimer>
#include <cstdint>
#include <vector>

#include "editors/ProjectPage.h"

class CProgram;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace zelvane {

class ProgramLink;

// The "Programs" page of the project sheet: the project's programs by number
// with the one the unit runs marked, and New, Open, Copy, Rename, Use and Send.
class CProgramPage : public ProjectPage {
  Q_OBJECT
 public:
  CProgramPage(CMorletDoc& doc, ProgramLink* link, QWidget* parent = nullptr);

  void onSetActive() override;
  bool onKillActive() override;

  // Rebuilds the rows from the project; the running mark follows the unit.
  void refreshList();
  // A program read from the unit in list-update mode joins the list unless
  // its number is taken.
  void addProgramFromUnit(int number, const std::string& description, bool running);
  // Enabling of the buttons for the selected row and the link's state.
  void updateButtons();
  // Position of the row that carries the running mark, -1 for none.
  int runningRow() const;
  QTreeWidget* list() const { return m_list; }
  void selectRow(int row);
  // The Use timer waits for the program read that a Use started.
  bool useWaiting() const { return m_useTimer.isActive(); }

  void onNew();
  void onOpen();
  void onCopy();
  void onRename();
  void onDelete();
  void onUse();
  void onSend();

 protected:
  // Enter on a row opens the program, as a double click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int selectedRow() const;
  bool needSelection();
  void markRunning(int position);
  void useTick();
  void changed();
  bool online() const;
  bool transferRunning() const;
  // Marks the rows of programs the unit runs in another version, and says so.
  void showUnitCopies();

  ProgramLink* m_link;
  QTreeWidget* m_list;
  QPushButton* m_new;
  QPushButton* m_open;
  QPushButton* m_copy;
  QPushButton* m_rename;
  QPushButton* m_use;
  QPushButton* m_send;
  QPushButton* m_delete;
  QLabel* m_unitCopyNotice;
  QTimer m_useTimer;
  QTimer m_enableTimer;
  int m_usePosition = -1;
  int m_runningShown = -1;
  int m_pendingMark = -1;  // a Use the unit's status has not confirmed yet
  std::vector<int32_t> m_unitCopiesShown;  // the programs marked as differing on the unit
  bool m_active = false;
};

}  // namespace zelvane
