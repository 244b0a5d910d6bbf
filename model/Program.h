#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Channel.h"
#include "model/RunUp.h"
#include "model/Trigger.h"

// CProgram: one numbered program: four channels (guns), two triggers, two run-up curves.
// Copies are deep: a copied program shares nothing with its source.
class CProgram {
 public:
  static constexpr int kChannels = 4;
  static constexpr int kTriggers = 2;
  static constexpr int kRunUps = 2;
  static constexpr int32_t kFactoryNumber = 0;
  static constexpr const char* kFactoryDescription = "Factory Program";

  CProgram() = default;
  explicit CProgram(int32_t nNumber) : m_nNumber(nNumber) {}

  // Gives a freshly created program its four channels (made for its number) and two triggers.
  void Initialize();

  int32_t m_nNumber = 1;           // 0 factory program, 1..49 user programs
  std::string m_strDescription;    // Windows-1252 bytes, at most 64 characters when entered
  std::vector<CTrigger> m_triggers;  // trigger 1, trigger 2
  std::vector<CChannel> m_channels;  // gun 1 .. gun 4
  std::array<CRunUp, kRunUps> m_runUp{};  // output 1, output 2

  bool operator==(const CProgram&) const = default;
};
