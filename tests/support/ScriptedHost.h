#pragma once
// A host that answers questions from a script and records every message,
// beep and refresh the core asks for.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "exchange/Host.h"

namespace zelvane::testing {

class ScriptedHost : public Host {
 public:
  Answer ask(const Message& message) override;
  void beep() override { ++m_beeps; }
  void refreshProgramsList() override { ++m_programListRefreshes; }
  void reloadSetupPage() override { ++m_setupReloads; }
  CMorletDoc* activeProject() override { return m_project; }
  std::string activeWindowTitle() override { return m_windowTitle; }
  void setProjectTitle(const std::string& title) override;
  void restoreMinimisedWindow() override { ++m_restores; }

  // Answers given to the next questions, in order; when the script runs out
  // a question gets `defaultAnswer` (Ok for an OK-only box).
  void script(std::initializer_list<Answer> answers);
  Answer defaultAnswer = Answer::No;
  // Called while a question is open (e.g. to tick the session meanwhile).
  std::function<void()> whileAsking;

  const std::vector<Message>& messages() const { return m_messages; }
  const Message& lastMessage() const { return m_messages.back(); }
  void clearMessages() { m_messages.clear(); }
  int beeps() const { return m_beeps; }
  int programListRefreshes() const { return m_programListRefreshes; }
  int setupReloads() const { return m_setupReloads; }
  int restores() const { return m_restores; }
  const std::vector<std::string>& titlesSet() const { return m_titles; }

  void setActiveProject(CMorletDoc* project) { m_project = project; }
  void setWindowTitle(const std::string& title) { m_windowTitle = title; }

 private:
  std::deque<Answer> m_script;
  std::vector<Message> m_messages;
  std::vector<std::string> m_titles;
  CMorletDoc* m_project = nullptr;
  std::string m_windowTitle;
  int m_beeps = 0;
  int m_programListRefreshes = 0;
  int m_setupReloads = 0;
  int m_restores = 0;
};

}  // namespace zelvane::testing
