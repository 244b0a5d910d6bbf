#pragma once
// Moves whole projects and single programs between the program and the
// selected unit: the get machine (states 1..23), the send machine (states
// 1..9 plus the waits that keep it safe), their start commands, the failure
// path and the Transfer Status window's content.

#include <bitset>
#include <cstdint>
#include <string>

#include "session/StepWait.h"
#include "session/TransferStatus.h"
#include "session/UnitCopies.h"

class CMorletDoc;

namespace zelvane {

class UnitSession;
class TransferShell;

inline constexpr uint32_t kXferWaitMs = HeartbeatsMs(60);  // over on the 61st heartbeat
inline constexpr int kXferRetryLimit = 3;     // the 4th restart fails the transfer
inline constexpr uint32_t kSendSettleMs = HeartbeatsMs(20);  // about 4 s after the last program
inline constexpr int kMaxUnitPrograms = 49;   // programs 1..49 besides the factory program
inline constexpr int kFaultLogRefreshState = 17;

// Send states beyond the numbered ones: the waits that start a send, and the
// waits for the unit to finish fetching a list before anything else is queued.
inline constexpr int kSendAwaitProgramUpload = 10;
inline constexpr int kSendAwaitRunProgramZero = 11;
inline constexpr int kSendAwaitLastCommand = 12;
inline constexpr int kSendAwaitSetupUpload = 13;
inline constexpr int kSendCheckUnitHolds = 14;
// Reading back what the unit holds after a send: the next program (or the
// setup) to check, its offer's acknowledgement, the list request, the list,
// and the comparison.
inline constexpr int kSendVerifyNext = 15;
inline constexpr int kSendVerifyAcknowledged = 16;
inline constexpr int kSendVerifyRequest = 17;
inline constexpr int kSendVerifyList = 18;
inline constexpr int kSendVerifyCompare = 19;

enum class TransferOutcome { None, Running, Complete, Failed };

class ProjectTransfer {
 public:
  ProjectTransfer(UnitSession& session, TransferShell& shell);

  // The Get and Send commands (enabled while online and no transfer runs).
  void GetProjectFromUnit();
  void SendProjectToUnit();
  // One program: the program change and Use read position n (then the setup
  // and the fault log); the Programs page's Send sends position n (then the setup).
  void StartProgramGet(int position);
  void StartProgramSend(int position);
  // The fault log is read again (states 17..23) because the unit logged a fault.
  void StartFaultLogRefresh();

  void GetProjectStep();
  void SendProjectStep();
  // `detail`, when given, follows the failure message on a line of its own.
  void TransferFailed(const std::string& detail = {});

  // Called by the PC-control step on every tick the link is offline while a
  // transfer runs: a transfer that stays offline too long fails.
  void OfflineTick();
  void OnlineTick() { m_nOfflineTicks = 0; }

  const TransferStatus& window() const { return m_window; }
  // Programs the unit runs in another version than the active project holds.
  UnitCopies& unitCopies() { return m_unitCopies; }
  const UnitCopies& unitCopies() const { return m_unitCopies; }
  TransferOutcome outcome() const { return m_outcome; }

  // Transfer bookkeeping (LinkState keeps the states and progress figures).
  uint16_t m_wXferProgram = 0;
  uint16_t m_wXferCount = 0;
  StepWait m_xferWait;
  int m_nXferRetries = 0;
  StepWait m_sendSettle;
  bool m_bListUpdate = false;
  bool m_bProgramTaken = false;
  bool m_bUnitHasMore = false;

 private:
  CMorletDoc* project() const;
  uint32_t now() const;
  void StartWindow(uint16_t total, bool get);
  void WriteXferArea();
  void ClearListMarker();
  bool ListArrived() const;
  bool ListSumZero(int from, int to) const;
  void ZeroList();
  void RegisterList();
  // Shared waiting rules; both return true when the machine may go on.
  bool WaitForAcknowledgement(int& machineState, int phaseStart);
  bool WaitForList(int& machineState, int phaseStart);
  bool WaitForUpload(int& machineState, int phaseStart);
  // The unit is fetching a list: the buffer is being read and what is queued
  // now goes with the queue at the upload's end.
  bool UploadRunning();
  void NoteUploadStart();
  // What a send must read back before it may report success.
  void MarkForCheck(int phaseStart);
  bool NextCheck();
  void StartReadBack();
  void CompareReadBack();
  void SendAgain();
  bool RetriesExhausted();
  void Restart(int& machineState, int phaseStart);
  bool TakeReceivedProgram(int position);
  void FinishGet();
  void FinishSend();
  void BeginSend();
  // The programs a send has put on the unit are the project's copies there.
  void ForgetSentCopies();
  int UnitProgramCount() const;

  UnitSession& m_session;
  TransferShell& m_shell;
  TransferStatus m_window;
  UnitCopies m_unitCopies;
  TransferOutcome m_outcome = TransferOutcome::None;
  int m_nOfflineTicks = 0;
  int16_t m_listProgress = 0;  // the link's download status when last looked at
  int32_t m_uploadsBefore = 0;
  int32_t m_completedBefore = 0;  // the link's completed uploads at the same moment
  int32_t m_startedBefore = 0;    // ... begun uploads
  int32_t m_troubledBefore = 0;   // ... uploads that met trouble
  // Programs (by position) and the setup whose upload met trouble, or that are
  // checked anyway: read back and compared before the send may complete.
  std::bitset<kMaxUnitPrograms + 1> m_checkPrograms;
  bool m_checkSetup = false;
  int m_checking = -1;       // position read back now; 0 = the setup
  int m_nResends = 0;        // sends of the item in m_checking that did not match
  bool m_bResending = false;  // the program phase sends one program again, then checks it
  int m_nExpectedPrograms = 0;  // the unit must hold at least this many after a send
  bool m_issuedClearRest = false;
  int m_firstSent = 1;  // position of the first program of the running send
};

}  // namespace zelvane
