/*
 * Keeps a linear history of channel states, with m_next dividing the edits that are done from
 * those undone. A caller takes a snapshot, changes the channel, then passes that snapshot to
 * record, which reads the new state itself. Undo and redo write a stored state back whole and
 * report its channel. After release there is no program and no history, so these calls do nothing.
 */
#include "editors/editing/BeadUndo.h"

#include "model/Program.h"

namespace zelvane {

void BeadUndoStack::release() {
  m_program = nullptr;
  m_edits.clear();
  m_next = 0;
}

ChannelSnapshot BeadUndoStack::snapshot(int channel) const {
  if (!m_program || channel < 0 || channel >= static_cast<int>(m_program->m_channels.size())) return {};
  const CChannel& c = m_program->m_channels[static_cast<size_t>(channel)];
  return ChannelSnapshot{c.m_beads, c.m_wBeadType};
}

bool BeadUndoStack::record(int channel, const std::string& label, const ChannelSnapshot& before) {
  if (!m_program || channel < 0 || channel >= static_cast<int>(m_program->m_channels.size())) return false;
  ChannelSnapshot after = snapshot(channel);
  if (after == before) return false;
  // Cuts off undone edits before appending: with three edits and one undone, m_next is 2, so the
  // third is dropped and the new edit takes index 2.
  m_edits.resize(m_next);
  m_edits.push_back(BeadEdit{channel, label, before, std::move(after)});
  m_next = m_edits.size();
  notify();
  return true;
}

void BeadUndoStack::apply(int channel, const ChannelSnapshot& state) {
  if (!m_program) return;
  // The index was checked when the edit was recorded, so the program must not lose channels while
  // the history is held.
  CChannel& c = m_program->m_channels[static_cast<size_t>(channel)];
  c.m_beads = state.beads;
  c.m_wBeadType = state.beadType;
}

int BeadUndoStack::undo() {
  if (!canUndo()) return -1;
  const BeadEdit& e = m_edits[--m_next];
  apply(e.channel, e.before);
  notify();
  return e.channel;
}

int BeadUndoStack::redo() {
  if (!canRedo()) return -1;
  const BeadEdit& e = m_edits[m_next++];
  apply(e.channel, e.after);
  notify();
  return e.channel;
}

}  // namespace zelvane
