#pragma once
#include <QDockWidget>

#include "shell/IconSet.h"

class QLabel;

namespace zelvane {

// The three lamps of the selected unit (ready, remote, alert); a floating
// dock bar so technicians can park it wherever they look.
class StatusIconBar : public QDockWidget {
  Q_OBJECT
 public:
  explicit StatusIconBar(QWidget* parent = nullptr);

  void showReady(bool ready);
  void showRemote(bool enabled);
  void showAlert(bool lit);
  bool readyShown() const { return m_ready; }
  bool remoteShown() const { return m_remote; }
  bool alertShown() const { return m_alert; }

 private:
  QLabel* makeLamp(const char* name, int id, const QString& tip);
  static void setLampIcon(QLabel* lamp, IconRole role);

  QLabel* m_readyLamp;
  QLabel* m_remoteLamp;
  QLabel* m_alertLamp;
  bool m_ready = false;
  bool m_remote = false;
  bool m_alert = false;
};

}  // namespace zelvane
