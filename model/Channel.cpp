#include "model/Channel.h"

CChannel::CChannel(int32_t nProgramNumber) {
  if (nProgramNumber == 0) m_beads.emplace_back(25.0f, 25.0f);
}
