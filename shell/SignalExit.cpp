#include "shell/SignalExit.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace zelvane {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_sockets[2] = {-1, -1};

void OnSignal(int signal) {
  const int saved = errno;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] ssize_t n = ::write(g_sockets[0], &number, 1);
  errno = saved;
}

}  // namespace

SignalExit::SignalExit(QObject* parent) : QObject(parent) {
  if (g_sockets[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sockets) != 0) return;
  for (int fd : g_sockets) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &SignalExit::onSignal);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

SignalExit::~SignalExit() {
  if (!m_notifier) return;
  // The default actions come back before the sockets go, so a late signal
  // never writes into a closed descriptor.
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  delete m_notifier;
  for (int& fd : g_sockets) {
    ::close(fd);
    fd = -1;
  }
}

void SignalExit::onSignal() {
  char number = 0;
  if (::read(g_sockets[1], &number, 1) != 1) return;
  // The exit status a shell shows for a program ended by that signal.
  QCoreApplication::exit(128 + number);
}

}  // namespace zelvane
