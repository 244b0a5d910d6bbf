/*
 * Logs each question, then runs whileAsking, and only then reads the script, so the callback can
 * still queue the answer.
 */
#include "tests/support/ScriptedHost.h"

namespace zelvane::testing {

Answer ScriptedHost::ask(const Message& message) {
  m_messages.push_back(message);
  if (whileAsking) whileAsking();
  if (message.buttons == MessageButtons::Ok) {
    // A scripted Ok is used up here; any other answer stays queued for a later question.
    if (!m_script.empty() && m_script.front() == Answer::Ok) m_script.pop_front();
    return Answer::Ok;
  }
  if (m_script.empty()) return defaultAnswer;
  const Answer answer = m_script.front();
  m_script.pop_front();
  return answer;
}

void ScriptedHost::setProjectTitle(const std::string& title) {
  m_titles.push_back(title);
  m_windowTitle = title;
}

void ScriptedHost::script(std::initializer_list<Answer> answers) {
  m_script.insert(m_script.end(), answers);
}

}  // namespace zelvane::testing
