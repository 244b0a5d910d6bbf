#pragma once
// What the Programs page reaches beyond the document: the unit session (the
// unit's status, the running program, the command block), the transfer
// machines for Send and Use, and the program-level send-pending mark.
class CMorletDoc;
class CProgram;
class QWidget;

namespace zelvane {

class UnitSession;
class ProjectTransfer;

class ProgramLink {
 public:
  virtual ~ProgramLink() = default;
  virtual UnitSession& session() = 0;
  virtual ProjectTransfer& transfer() = 0;
  // A program changed: m_bSendPending (the system settings are untouched).
  virtual void markProgramsChanged() = 0;
  // A Send or Use started a transfer: show its window and update the commands.
  virtual void transferStarted() = 0;
  // Shows the program sheet for one program, modally.
  virtual void openProgram(CMorletDoc& doc, CProgram& program, QWidget* parent) = 0;
};

}  // namespace zelvane
