/*
 * Keeps each program in its own heap allocation and moves only the owning pointers, which is what
 * holds addresses steady. Operations that take programs out tell the watchers first, while the
 * program can still be read, and then change the list. The watcher list belongs to the store and
 * not to its contents: assignment replaces the programs but leaves the registered watchers in
 * place.
 */
#include "model/ProgramStore.h"

#include <algorithm>

namespace {

std::vector<std::unique_ptr<CProgram>> DeepCopy(const std::vector<std::unique_ptr<CProgram>>& slots) {
  std::vector<std::unique_ptr<CProgram>> copy;
  copy.reserve(slots.size());
  for (const auto& program : slots) copy.push_back(std::make_unique<CProgram>(*program));
  return copy;
}

}  // namespace

ProgramStore::ProgramStore(const ProgramStore& other) : m_slots(DeepCopy(other.m_slots)) {}

ProgramStore& ProgramStore::operator=(const ProgramStore& other) {
  if (this == &other) return *this;
  // Copied before anything is announced: if the copy runs out of memory, this store and its
  // watchers are left as they were.
  Slots copy = DeepCopy(other.m_slots);
  announceAllRemoved();
  m_slots = std::move(copy);
  return *this;
}

ProgramStore& ProgramStore::operator=(ProgramStore&& other) noexcept {
  if (this == &other) return *this;
  announceAllRemoved();
  // The pointers change hands, so the incoming programs keep the addresses they had in the other
  // store.
  m_slots = std::move(other.m_slots);
  other.m_slots.clear();
  return *this;
}

ProgramStore::iterator ProgramStore::insert(const_iterator pos, CProgram program) {
  const auto at = m_slots.begin() + (pos.base() - m_slots.cbegin());
  // The position is taken as given; keeping the numbers ascending is up to the caller.
  return iterator(m_slots.insert(at, std::make_unique<CProgram>(std::move(program))));
}

ProgramStore::iterator ProgramStore::erase(const_iterator pos) {
  const auto at = m_slots.begin() + (pos.base() - m_slots.cbegin());
  // A watcher must not add or remove programs from within this call, since at would no longer be
  // valid for the erase below.
  announceRemoved(**at);
  return iterator(m_slots.erase(at));
}

ProgramStore::iterator ProgramStore::erase(const_iterator first, const_iterator last) {
  const auto from = m_slots.begin() + (first.base() - m_slots.cbegin());
  const auto to = m_slots.begin() + (last.base() - m_slots.cbegin());
  // The whole range is announced before the first of its programs is destroyed.
  for (auto it = from; it != to; ++it) announceRemoved(**it);
  return iterator(m_slots.erase(from, to));
}

void ProgramStore::pop_back() {
  announceRemoved(*m_slots.back());
  m_slots.pop_back();
}

void ProgramStore::clear() {
  announceAllRemoved();
  m_slots.clear();
}

void ProgramStore::announceReplaced(const CProgram& program) const {
  // A watcher may stop watching while it is told; walk a copy.
  const std::vector<ProgramWatcher*> watchers = m_watchers;
  // Each watcher is looked up again in the live list, so one that an earlier callback unregistered
  // is skipped. One added meanwhile is not told this time.
  for (ProgramWatcher* w : watchers)
    if (std::find(m_watchers.begin(), m_watchers.end(), w) != m_watchers.end()) w->programReplaced(program);
}

void ProgramStore::announceRemoved(const CProgram& program) const {
  const std::vector<ProgramWatcher*> watchers = m_watchers;
  for (ProgramWatcher* w : watchers)
    if (std::find(m_watchers.begin(), m_watchers.end(), w) != m_watchers.end()) w->programRemoved(program);
}

void ProgramStore::announceAllRemoved() const {
  if (m_watchers.empty()) return;
  for (const auto& program : m_slots) announceRemoved(*program);
}

void ProgramStore::watch(ProgramWatcher* watcher) {
  // A second registration is ignored, so a watcher is told once per event and one unwatch is
  // enough.
  if (std::find(m_watchers.begin(), m_watchers.end(), watcher) == m_watchers.end()) m_watchers.push_back(watcher);
}

void ProgramStore::unwatch(ProgramWatcher* watcher) {
  m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), watcher), m_watchers.end());
}

// Compares the programs by value and in order, not their addresses; watchers play no part.
bool operator==(const ProgramStore& a, const ProgramStore& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
