#pragma once
// What the bead editor does with the pointer, without painting: hit tests,
// selection, dragging a bead or either of its edges, inserting by dragging on
// empty space (from where the button went down), snapping the dragged bead on
// release and deleting. The widget forwards its
// mouse and keys here and paints what this leaves in the channel.
#include <cstdint>
#include <functional>

#include "editors/editing/BeadAxis.h"
#include "editors/editing/BeadPlacement.h"
#include "editors/editing/BeadUndo.h"

class CChannel;

namespace zelvane {

enum class BeadPart { Body = 0, OriginEdge = 1, EndEdge = 2 };
enum class PointerShape { Arrow, Cross, SizeHorizontal };

struct PointerOutcome {
  bool notify = false;  // tell the page the selection (and geometry) now
  InsertRefusal refused = InsertRefusal::None;  // an insert the page must explain
};

class BeadEditing {
 public:
  void setChannel(CChannel* channel, int channelIndex);
  CChannel* channel() const { return m_channel; }
  void setUnits(uint16_t units);
  uint16_t units() const { return m_units; }
  const BeadLimits& limits() const { return m_limits; }
  BeadAxis& axis() { return m_axis; }
  const BeadAxis& axis() const { return m_axis; }
  // Bead edits made by the pointer are recorded here, one step per press.
  void setUndoStack(BeadUndoStack* undo) { m_undo = undo; }
  BeadUndoStack* undoStack() const { return m_undo; }
  int channelIndex() const { return m_channelIndex; }
  // Called after every change of the channel's beads (marks the project).
  std::function<void()> onModified;

  int beadCount() const;
  int selected() const { return m_selected; }
  void setSelected(int index);
  bool pressed() const { return m_mouseDown; }

  // The first bead whose span covers x, and which part of it; -1 for none.
  int hitTest(int x, int width, BeadPart* part = nullptr) const;
  PointerShape shapeAt(int x, int width) const;

  PointerOutcome press(int x, int width);
  PointerOutcome move(int x, int width);
  PointerOutcome release(int x, int width);

  // Inserts (checks of BeadPlacement), selects the new bead and goes on
  // stretching its end if a drag is in progress.
  InsertRefusal insertBead(float origin, float length, int width = 0);
  bool canPlace(int index, float origin, float length) const;
  // Removes the selected bead; the selection moves to the bead before it.
  bool deleteSelected();

 private:
  void changed();
  // One step of the drag of the selected bead towards x; false when refused.
  bool dragTo(int x, int width);
  // The bead the press worked on lands on the grid the fields show.
  void snapSelected();

  CChannel* m_channel = nullptr;
  int m_channelIndex = 0;
  uint16_t m_units = 0;
  BeadLimits m_limits;
  BeadAxis m_axis;
  BeadUndoStack* m_undo = nullptr;
  int m_selected = -1;
  bool m_mouseDown = false;
  BeadPart m_dragMode = BeadPart::Body;
  int m_lastX = 0;
  int m_pressX = 0;  // where the button went down: a drawn bead starts here
  // The beads as the press found them: put back when the dragged bead has
  // no place on the grid.
  std::vector<CBead> m_pressBeads;
  int m_pressSelected = -1;
  // What the current press started from and what it did, for its undo step.
  ChannelSnapshot m_pressStart;
  bool m_recording = false;
  bool m_inserted = false;
};

}  // namespace zelvane
