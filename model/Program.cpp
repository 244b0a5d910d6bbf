/*
 * Fills a program's channel and trigger lists by appending, so a second call would double them.
 */
#include "model/Program.h"

void CProgram::Initialize() {
  for (int i = 0; i < kChannels; ++i) m_channels.emplace_back(m_nNumber);
  for (int i = 0; i < kTriggers; ++i) m_triggers.emplace_back();
}
