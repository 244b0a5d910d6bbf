#pragma once
// Undo and redo of bead edits on one program while its sheet is open. Each
// edit records what it changed on one gun (the beads and the bead type
// before and after), so undoing puts the channel back exactly as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Bead.h"

class CProgram;

namespace zelvane {

struct ChannelSnapshot {
  std::vector<CBead> beads;
  uint16_t beadType = 0;
  bool operator==(const ChannelSnapshot&) const = default;
};

struct BeadEdit {
  int channel = 0;
  std::string label;  // "Insert Bead", "Move Bead", ...
  ChannelSnapshot before;
  ChannelSnapshot after;
};

class BeadUndoStack {
 public:
  explicit BeadUndoStack(CProgram& program) : m_program(&program) {}
  // The program was replaced or taken out: its history means nothing now,
  // and nothing may reach the program through this stack any more.
  void release();

  ChannelSnapshot snapshot(int channel) const;
  // Records an edit already made; one that changed nothing is not kept. A
  // new edit drops what could have been redone.
  bool record(int channel, const std::string& label, const ChannelSnapshot& before);

  bool canUndo() const { return m_next > 0; }
  bool canRedo() const { return m_next < m_edits.size(); }
  // The channel the step touched, or -1 when there was nothing to do.
  int undo();
  int redo();
  std::string undoLabel() const { return canUndo() ? m_edits[m_next - 1].label : std::string(); }
  std::string redoLabel() const { return canRedo() ? m_edits[m_next].label : std::string(); }
  // The gun the next undo or redo touches, -1 for none.
  int undoChannel() const { return canUndo() ? m_edits[m_next - 1].channel : -1; }
  int redoChannel() const { return canRedo() ? m_edits[m_next].channel : -1; }
  // Called whenever what can be undone or redone changed (a step recorded,
  // undone or redone), so the controls that offer them follow.
  std::function<void()> onChanged;

 private:
  void apply(int channel, const ChannelSnapshot& state);
  void notify() const {
    if (onChanged) onChanged();
  }

  CProgram* m_program;  // a program of the project's store: it does not move
  std::vector<BeadEdit> m_edits;
  size_t m_next = 0;  // edits before this index are done
};

}  // namespace zelvane
