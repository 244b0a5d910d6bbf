#pragma once
// The project's programs, in ascending number. Each program keeps one address
// from the moment it joins the project until it is taken out, whatever is
// inserted or removed around it: a get adds programs while an open program
// sheet and its undo history refer to one of them. Whoever holds on to a
// program watches the store to learn when that program was replaced as a
// whole or is about to be taken out, and lets go of it then.

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "model/Program.h"

class ProgramWatcher {
 public:
  virtual ~ProgramWatcher() = default;
  // The program's contents were replaced as a whole (a copy read from the unit).
  virtual void programReplaced(const CProgram& program) = 0;
  // The program is about to be destroyed; it must not be touched afterwards.
  virtual void programRemoved(const CProgram& program) = 0;
};

class ProgramStore {
  using Slots = std::vector<std::unique_ptr<CProgram>>;

  // A random-access iterator over the programs themselves (not their slots).
  template <class Value, class Base>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = CProgram;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    explicit Iterator(Base base) : m_base(base) {}
    template <class V, class B>
    Iterator(const Iterator<V, B>& other) : m_base(other.base()) {}  // iterator → const_iterator

    reference operator*() const { return **m_base; }
    pointer operator->() const { return m_base->get(); }
    reference operator[](difference_type n) const { return *m_base[n]; }
    Iterator& operator++() { ++m_base; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++m_base; return old; }
    Iterator& operator--() { --m_base; return *this; }
    Iterator operator--(int) { Iterator old = *this; --m_base; return old; }
    Iterator& operator+=(difference_type n) { m_base += n; return *this; }
    Iterator& operator-=(difference_type n) { m_base -= n; return *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_base - b.m_base; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_base == b.m_base; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_base <=> b.m_base; }
    Base base() const { return m_base; }

   private:
    Base m_base{};
  };

 public:
  using value_type = CProgram;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = CProgram&;
  using const_reference = const CProgram&;
  using iterator = Iterator<CProgram, Slots::iterator>;
  using const_iterator = Iterator<const CProgram, Slots::const_iterator>;

  ProgramStore() = default;
  // Copies are deep and watched by nobody; an assignment takes the other's
  // programs and tells this store's watchers that its own are gone.
  ProgramStore(const ProgramStore& other);
  ProgramStore(ProgramStore&& other) noexcept : m_slots(std::move(other.m_slots)) {}
  ProgramStore& operator=(const ProgramStore& other);
  ProgramStore& operator=(ProgramStore&& other) noexcept;
  ~ProgramStore() = default;

  size_type size() const { return m_slots.size(); }
  bool empty() const { return m_slots.empty(); }
  void reserve(size_type n) { m_slots.reserve(n); }
  CProgram& operator[](size_type n) { return *m_slots[n]; }
  const CProgram& operator[](size_type n) const { return *m_slots[n]; }
  CProgram& front() { return *m_slots.front(); }
  const CProgram& front() const { return *m_slots.front(); }
  CProgram& back() { return *m_slots.back(); }
  const CProgram& back() const { return *m_slots.back(); }
  iterator begin() { return iterator(m_slots.begin()); }
  iterator end() { return iterator(m_slots.end()); }
  const_iterator begin() const { return const_iterator(m_slots.begin()); }
  const_iterator end() const { return const_iterator(m_slots.end()); }

  iterator insert(const_iterator pos, CProgram program);
  void push_back(CProgram program) { m_slots.push_back(std::make_unique<CProgram>(std::move(program))); }
  template <class... Args>
  CProgram& emplace_back(Args&&... args) {
    return *m_slots.emplace_back(std::make_unique<CProgram>(std::forward<Args>(args)...));
  }
  // Each program taken out is announced to the watchers before it goes.
  iterator erase(const_iterator pos);
  iterator erase(const_iterator first, const_iterator last);
  void pop_back();
  void clear();

  // Called by whoever has just rewritten a program as a whole.
  void announceReplaced(const CProgram& program) const;
  void watch(ProgramWatcher* watcher);
  void unwatch(ProgramWatcher* watcher);

  friend bool operator==(const ProgramStore& a, const ProgramStore& b);

 private:
  void announceRemoved(const CProgram& program) const;
  void announceAllRemoved() const;

  Slots m_slots;
  std::vector<ProgramWatcher*> m_watchers;
};
