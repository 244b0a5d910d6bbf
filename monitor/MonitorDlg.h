#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

#include "operation/ServiceKeys.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zelvane {

class MonitorHost;
struct MonitorView;

// The operator's live view of the selected unit: ready and remote lamps,
// line speed, product rates and counts, palletizing counters, the faults and
// warnings of every unit, the firmware version. Modeless; the main frame
// creates it once, then shows and hides it, and refreshes it on every tick.
// Its buttons act through the core; five service buttons stay hidden until
// their keys reveal them.
class CMonitorDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CMonitorDlg(MonitorHost& host, QWidget* parent = nullptr);

  // The tick's refresh: the core decides the view (data fields and list only
  // while visible), this window paints it.
  void refreshFromTick();
  // Paints a view already decided; the alert lamp as the tick left it.
  void showView(const MonitorView& view, bool alertLit);
  // The Monitor Window command: hides the five service buttons again and
  // forgets the first key of the Reset sequence.
  void hideServiceButtons();
  // Centres the window on its screen (done once, before it first shows).
  void centreOnScreen();

  // The 5 s pause after Restart; by default a small modal notice that keeps
  // every window repainting while input is held off. Tests replace it.
  void setRestartPause(std::function<void(uint32_t ms)> pause) { m_restartPause = std::move(pause); }

  QPushButton* serviceButton(ServiceButton which) const;
  QListWidget* faultList() const { return m_list; }
  int lastKey() const { return m_nLastKey; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildControls();
  QGroupBox* buildTrigger(int trigger);
  void connectButtons();
  void onViewLog();
  void onDiagnostics();
  void onRestart();
  void setLamp(QLabel* lamp, int picture);
  static void setTextIfChanged(QLabel* label, const QString& text);

  MonitorHost& m_host;
  QLabel* m_readyLamp = nullptr;
  QLabel* m_stateText = nullptr;
  QLabel* m_remoteLamp = nullptr;
  QLabel* m_remoteText = nullptr;
  QLabel* m_lineSpeed = nullptr;
  QLabel* m_speedUnit = nullptr;
  QLabel* m_rate[2] = {};
  QLabel* m_count[2] = {};
  QPushButton* m_clearCount[2] = {};
  QLabel* m_gluedLabel[2] = {};
  QLabel* m_glued[2] = {};
  QLabel* m_skippedLabel[2] = {};
  QLabel* m_skipped[2] = {};
  QLabel* m_alertLamp = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_silence = nullptr;
  QPushButton* m_clearFaults = nullptr;
  QPushButton* m_troubleshoot = nullptr;
  QPushButton* m_viewLog = nullptr;
  QLabel* m_firmware = nullptr;
  QPushButton* m_diagnostics = nullptr;
  QPushButton* m_team = nullptr;
  QPushButton* m_restart = nullptr;
  QPushButton* m_reset = nullptr;
  QPushButton* m_comm = nullptr;
  QStringList m_shownList;
  int m_shownLamp[3] = {-1, -1, -1};
  int m_nLastKey = 0;
  std::function<void(uint32_t ms)> m_restartPause;
};

}  // namespace zelvane
