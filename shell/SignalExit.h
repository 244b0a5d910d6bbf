#pragma once
#include <QObject>

class QSocketNotifier;

namespace zelvane {

// Ends the event loop when SIGTERM, SIGINT or SIGHUP arrives, so that what
// runs after it (the demo's unitsim stopped, its temporary folder removed)
// runs as on a normal end. The handler only writes the signal's number into a
// socket; the rest happens on the event loop. One at a time per process (a
// second one, while the first lives, installs nothing).
class SignalExit : public QObject {
 public:
  explicit SignalExit(QObject* parent = nullptr);
  ~SignalExit() override;
  SignalExit(const SignalExit&) = delete;
  SignalExit& operator=(const SignalExit&) = delete;

 private:
  void onSignal();

  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace zelvane
