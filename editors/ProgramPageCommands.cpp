// The Programs page's commands: New, Open, Copy, Rename, Delete, Use, Send.
#include <QMessageBox>
#include <QPushButton>

#include "editors/CProgramPage.h"
#include "editors/ProgramDialogs.h"
#include "editors/ProgramLink.h"
#include "editors/editing/ProgramList.h"
#include "session/ProjectTransfer.h"
#include "session/UnitCommand.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "model/Windows1252.h"

namespace zelvane {
namespace {
// The document keeps text as Windows-1252 bytes while the dialogs work in QString, so descriptions
// pass through this pair on the way out and back.
QString docText(const std::string& bytes) { return QString::fromStdString(Windows1252ToUtf8(bytes)); }
std::string toDoc(const QString& text) { return Utf16ToWindows1252(text.toStdU16String()); }

// The page's notices without an icon (refusals carry the stop icon instead).
QMessageBox::StandardButton plainBox(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  // exec() returns the pressed button as an int, hence the cast; callers compare it with Yes.
  QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

// The document flag is set even without a link; only the send-pending mark needs one.
void CProgramPage::changed() {
  document().SetModifiedFlag(true);
  if (m_link) m_link->markProgramsChanged();
}

// Shows its own message, so a caller just returns on false. Row 0 counts as a selection here;
// commands that must not touch it test for it themselves.
bool CProgramPage::needSelection() {
  if (selectedRow() >= 0) return true;
  QMessageBox::critical(this, "Error", "No Program Has Been Selected!");
  return false;
}

// The number is picked before the dialog opens and is locked there, so the dialog supplies only
// the description.
void CProgramPage::onNew() {
  const int number = NextFreeNumber(document());
  if (number < 0) {
    QMessageBox::critical(this, "Maximum Number of Programs Exceeded!",
                          "The maximum number of programs has been reached!  A maximum of 50 programs can be "
                          "created per project.");
    return;
  }
  CNewProgramDlg dlg(number, QString(), this);
  dlg.setNumberEditable(false);
  if (dlg.exec() != QDialog::Accepted) return;
  if (AddProgram(document(), number, toDoc(dlg.description()))) {
    changed();
    refreshList();
    // Looked up by number because a program's row in the list need not equal its number.
    selectRow(document().FindProgram(number));
  }
}

void CProgramPage::onOpen() {
  // The sheet edits a program in place; a get or a program read running now
  // would write the project under it.
  if (transferRunning()) {
    QMessageBox::information(this, "Transfer In Progress",
                             "A transfer with the unit is running.  Open the program once it has finished.");
    return;
  }
  if (!needSelection()) return;
  const int row = selectedRow();
  if (row == 0) return;
  if (row >= static_cast<int>(document().m_programs.size())) {
    plainBox(this, "Error", "Cannot retrieve List Index for program!");
    return;
  }
  // The sheet gets a reference into m_programs, so nothing may add or erase programs while it is
  // open; that would leave the reference dangling.
  if (m_link) m_link->openProgram(document(), document().m_programs[static_cast<size_t>(row)], this);
  refreshList();
}

// Unlike Open, Rename and Delete, this accepts row 0 as its source. The destination is at least 1,
// because the dialog's list starts there.
void CProgramPage::onCopy() {
  if (!needSelection()) return;
  const int row = selectedRow();
  CMorletDoc& doc = document();
  if (row >= static_cast<int>(doc.m_programs.size())) return;
  CCopyProgramDlg dlg(NextFreeNumber(doc), docText(doc.m_programs[static_cast<size_t>(row)].m_strDescription), this);
  if (dlg.exec() != QDialog::Accepted) return;
  const int number = dlg.destination().toInt();
  bool overwrite = false;
  // The question comes up only when the chosen number is in use. Any answer but Yes drops the
  // copy, and the overwrite flag passes the consent on to CopyProgramTo.
  if (doc.FindProgram(number) >= 0) {
    if (QMessageBox::question(this, "Verify", "Are you sure that you want to overwrite the selected program?",
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
      return;
    overwrite = true;
  }
  if (CopyProgramTo(doc, row, number, toDoc(dlg.description()), overwrite) == CopyResult::Refused) return;
  changed();
  refreshList();
  selectRow(doc.FindProgram(number));
}

// Uses the New dialog with its number left editable, so after OK dlg.number() is within 1 to 49.
// Row 0 cannot be renamed.
void CProgramPage::onRename() {
  if (!needSelection()) return;
  const int row = selectedRow();
  CMorletDoc& doc = document();
  if (row <= 0 || row >= static_cast<int>(doc.m_programs.size())) return;
  const CProgram& program = doc.m_programs[static_cast<size_t>(row)];
  CNewProgramDlg dlg(program.m_nNumber, docText(program.m_strDescription), this);
  if (dlg.exec() != QDialog::Accepted) return;
  switch (RenameProgram(doc, row, dlg.number(), toDoc(dlg.description()))) {
    case RenameResult::NumberTaken:
      // Said out loud: a rename that quietly did nothing looks like one that worked.
      QMessageBox::critical(this, "Error", QString("Program %1 already exists.").arg(dlg.number()));
      return;
    case RenameResult::Refused: return;
    case RenameResult::Renamed: break;
  }
  changed();
  refreshList();
  // A new number may put the program in another row, so the old row index is not reused.
  selectRow(doc.FindProgram(dlg.number()));
}

// With no selection or with row 0 this returns without a message.
void CProgramPage::onDelete() {
  const int row = selectedRow();
  if (row <= 0 || row >= static_cast<int>(document().m_programs.size())) return;
  if (QMessageBox::question(this, "Verify", "Are you sure that you want to delete this program?",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
    return;
  // Later programs move up one place: after deleting row 3, the former row 4 is row 3. Row indexes
  // taken before this are stale.
  document().m_programs.erase(document().m_programs.begin() + row);
  document().SetModifiedFlag(true);
  refreshList();
  // These commands act on a selected row, so they stay off until buttons are updated again.
  for (QPushButton* b : {m_open, m_delete, m_rename, m_use, m_send, m_copy}) b->setEnabled(false);
}

// The unit is addressed by row position, not by program number. The transfer is started before its
// window is shown and the buttons are updated.
void CProgramPage::onSend() {
  if (!needSelection()) return;
  const int row = selectedRow();
  if (row == 0 || !m_link) return;
  m_link->transfer().StartProgramSend(row);
  m_link->transferStarted();
  updateButtons();
}

// Makes the selected program the running one. The checks come first: project obtained, unsent
// system settings accepted as lost, a row selected, and the row present in the unit. Row 0 is then
// run at once; any other row is first read from the unit, and useTick() finishes the job when that
// read ends.
void CProgramPage::onUse() {
  if (!m_link) return;
  LinkState& s = m_link->session().state();
  if (!s.m_bProjectObtained) {
    plainBox(this, "Operation Not Allowed",
             "Project has not yet been obtained from unit!  Under the file menu, select Get Project From Unit.  "
             "Then attempt operation again.");
    return;
  }
  if (s.m_bSystemChanged &&
      plainBox(
          this, "System Settings Have Been Altered",
          "Some system settings such as gun compensation, GTO, trigger polarity, etc have been changed and have "
          "not yet been sent down to the unit.  Continuing with the Use operation will cause your changes to be "
          "lost.  Do you wish to continue with the Use operation?  Select No to cancel the Use operation, then "
          "Send the Project to the unit.  Select yes to proceed with the Use operation.",
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (!needSelection()) return;
  const int position = selectedRow();
  // With a programCount of 5, row 5 passes and row 6 is refused.
  if (position > m_link->session().shownStatus().programCount) {
    plainBox(this, "Operation Not Allowed",
             "The unit does not contain a program with this number!  Need to Send the program to the unit and "
             "then Use it.");
    return;
  }
  if (position == 0) {
    markRunning(0);
    return;
  }
  // Remembered because the selection can change before the read ends.
  m_usePosition = position;
  ProjectTransfer& transfer = m_link->transfer();
  transfer.m_bListUpdate = false;
  // A mark left by an earlier read must not pass for this one.
  transfer.m_bProgramTaken = false;
  transfer.StartProgramGet(position);
  m_link->transferStarted();
  // useTick() takes a get state of 0 as finished, so the read has to be started before the timer.
  m_useTimer.start();
}

// Polls the read that onUse() started. A nonzero get state means it is still going, and the timer
// is left running for the next tick.
void CProgramPage::useTick() {
  if (!m_link) return m_useTimer.stop();
  const LinkState& s = m_link->session().state();
  if (s.m_nGetState != 0) return;
  // The read is over: taken, declined or failed, the timer has done its work.
  m_useTimer.stop();
  // Only a program that was really taken is run; a declined or failed read leaves the running
  // program as it was.
  if (m_link->transfer().m_bProgramTaken) markRunning(m_usePosition);
  m_usePosition = -1;
}

// Uses m_link unchecked, so callers must have tested it, as onUse() and useTick() do.
void CProgramPage::markRunning(int position) {
  UnitSession& session = m_link->session();
  IssueUnitCommand(session, unit_command::kRunProgram, position);
  SendControlBlock(session);
  // Marked at once; the unit's status confirms it a few ticks later.
  m_pendingMark = position;
  refreshList();
}

}  // namespace zelvane
