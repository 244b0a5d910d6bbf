#include "editors/editing/BeadEditing.h"

#include <optional>

#include "model/Channel.h"

namespace zelvane {
namespace {
constexpr int kEdgePixels = 4;
}  // namespace

void BeadEditing::setChannel(CChannel* channel, int channelIndex) {
  m_channel = channel;
  m_channelIndex = channelIndex;
  m_selected = -1;
  m_mouseDown = false;
  m_recording = false;
}

void BeadEditing::setUnits(uint16_t units) {
  m_units = units;
  m_limits = BeadLimitsFor(units);
}

int BeadEditing::beadCount() const { return m_channel ? static_cast<int>(m_channel->m_beads.size()) : 0; }

void BeadEditing::setSelected(int index) { m_selected = index >= 0 && index < beadCount() ? index : -1; }

void BeadEditing::changed() {
  if (onModified) onModified();
}

int BeadEditing::hitTest(int x, int width, BeadPart* part) const {
  for (int i = 0; i < beadCount(); ++i) {
    const CBead& b = m_channel->m_beads[static_cast<size_t>(i)];
    const int left = m_axis.toPixel(b.m_fOrigin, width);
    const int right = m_axis.toPixel(b.m_fOrigin + b.m_fLength, width);
    if (left <= x && x <= right) {
      if (part) *part = x < left + kEdgePixels ? BeadPart::OriginEdge
                        : x >= right - kEdgePixels ? BeadPart::EndEdge
                                                   : BeadPart::Body;
      return i;
    }
  }
  return -1;
}

PointerShape BeadEditing::shapeAt(int x, int width) const {
  BeadPart part = BeadPart::Body;
  if (hitTest(x, width, &part) < 0) return PointerShape::Arrow;
  return part == BeadPart::Body ? PointerShape::Cross : PointerShape::SizeHorizontal;
}

PointerOutcome BeadEditing::press(int x, int width) {
  BeadPart part = BeadPart::Body;
  const int hit = hitTest(x, width, &part);
  if (hit != m_selected) m_selected = -1;
  if (hit >= 0) {
    m_selected = hit;
    m_dragMode = part;
    m_lastX = x;
  }
  m_mouseDown = true;
  m_inserted = false;
  m_pressX = x;
  m_pressSelected = m_selected;
  if (m_channel) m_pressBeads = m_channel->m_beads;
  if (m_undo) {
    m_pressStart = m_undo->snapshot(m_channelIndex);
    m_recording = true;
  }
  return PointerOutcome{true, InsertRefusal::None};
}

bool BeadEditing::canPlace(int index, float origin, float length) const {
  return m_channel && CanPlace(m_channel->m_beads, index, origin, length, m_limits, m_axis.extentMin);
}

bool BeadEditing::dragTo(int x, int width) {
  const float scale = static_cast<float>(width - 4) / m_axis.span();
  const float delta = static_cast<float>(x - m_lastX) / scale;
  if (delta == 0.0f) return false;
  CBead& b = m_channel->m_beads[static_cast<size_t>(m_selected)];
  const float o = b.m_fOrigin, l = b.m_fLength;
  bool ok = false;
  switch (m_dragMode) {
    case BeadPart::Body: ok = canPlace(m_selected, o + delta, l); break;
    case BeadPart::OriginEdge: ok = canPlace(m_selected, o + delta, l - delta); break;
    case BeadPart::EndEdge: ok = canPlace(m_selected, o, l + delta); break;
  }
  // A refused step changes nothing, not even the last position: the
  // pointer has to come back before the bead follows again.
  if (!ok) return false;
  switch (m_dragMode) {
    case BeadPart::Body: b.m_fOrigin += delta; break;
    case BeadPart::OriginEdge:
      b.m_fOrigin += delta;
      b.m_fLength -= delta;
      break;
    case BeadPart::EndEdge:
      if (delta > 0.0f || b.m_fLength > m_limits.minLength) b.m_fLength += delta;
      break;
  }
  m_lastX = x;
  changed();
  return true;
}

PointerOutcome BeadEditing::move(int x, int width) {
  PointerOutcome out;
  if (!m_mouseDown || !m_channel) return out;
  if (m_selected >= 0) {
    out.notify = dragTo(x, width);
    return out;
  }
  // The bead starts where the button went down, not where the first move
  // is reported (a fast drag can be far on by then); the same move then
  // stretches it out to the pointer.
  const InsertRefusal refusal = insertBead(m_axis.toValue(m_pressX, width), m_limits.minLength, width);
  if (refusal != InsertRefusal::None) {
    // No more inserts until the next press.
    m_mouseDown = false;
    out.refused = refusal;
    return out;
  }
  dragTo(x, width);
  out.notify = true;
  return out;
}

void BeadEditing::snapSelected() {
  if (m_selected < 0 || m_selected >= beadCount()) return;
  std::vector<CBead>& beads = m_channel->m_beads;
  CBead& b = beads[static_cast<size_t>(m_selected)];
  const std::optional<CBead> place = SnappedPlace(beads, m_selected, m_limits, m_axis.extentMin, m_units);
  if (place) {
    if (place->m_fOrigin != b.m_fOrigin || place->m_fLength != b.m_fLength) {
      b = *place;
      changed();
    }
    return;
  }
  // Nowhere on the grid fits: the press is taken back rather than leave a
  // bead whose fields read other than what is stored.
  if (beads == m_pressBeads) return;
  beads = m_pressBeads;
  setSelected(m_inserted ? -1 : m_pressSelected);
  changed();
}

PointerOutcome BeadEditing::release(int x, int width) {
  PointerOutcome out;
  const bool wasDown = m_mouseDown;
  m_mouseDown = false;
  if (wasDown && m_channel) {
    // The bead the press took hold of is snapped, wherever the pointer is
    // let go (past the bead after a drag that stopped at a neighbour, or
    // over that neighbour).
    snapSelected();
    out.notify = true;
  } else if (hitTest(x, width) >= 0) {
    out.notify = true;
  }
  if (m_channel) m_axis.fitExtentToBeads(m_channel->m_beads);
  if (wasDown && m_recording && m_undo) {
    const char* label = m_inserted ? "Insert Bead"
                        : m_dragMode == BeadPart::Body ? "Move Bead"
                                                       : "Stretch Bead";
    m_undo->record(m_channelIndex, label, m_pressStart);
  }
  m_recording = false;
  return out;
}

InsertRefusal BeadEditing::insertBead(float origin, float length, int width) {
  if (!m_channel) return InsertRefusal::NoPosition;
  const InsertPlace place = FindInsertPlace(m_channel->m_beads, origin, length, m_limits, m_axis.extentMin);
  if (place.refusal != InsertRefusal::None) return place.refusal;
  m_channel->m_beads.insert(m_channel->m_beads.begin() + place.position, CBead(origin, length));
  m_selected = place.position;
  m_dragMode = BeadPart::EndEdge;
  if (width > 0) m_lastX = m_axis.toPixel(origin + length, width);
  m_inserted = true;
  changed();
  return InsertRefusal::None;
}

bool BeadEditing::deleteSelected() {
  if (!m_channel || m_selected < 0 || m_selected >= beadCount()) return false;
  m_channel->m_beads.erase(m_channel->m_beads.begin() + m_selected);
  if (m_channel->m_beads.empty())
    m_selected = -1;
  else if (m_selected > 0)
    --m_selected;
  changed();
  return true;
}

}  // namespace zelvane
