#pragma once
// Event-argument classes for the event tests, built like the game's: pooled, an EventId per
// class, a Fill that returns the object, a Clear that resets the fields.
#include <memory>
#include <string>

#include "framework/core/game_event_args.h"
#include "framework/core/reference_pool.h"

namespace hearth::framework::testing {

class NumberEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<NumberEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }
  NumberEventArgs& Fill(int value, std::string text = {}) {
    Value = value;
    Text = std::move(text);
    return *this;
  }
  void Clear() override {
    Value = -1;
    Text.clear();
  }
  int Value = 0;
  std::string Text;
};

class WordEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<WordEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }
  WordEventArgs& Fill(std::string word) {
    Word = std::move(word);
    return *this;
  }
  void Clear() override { Word.clear(); }
  std::string Word;
};

inline std::unique_ptr<NumberEventArgs> Number(int value, std::string text = {}) {
  auto args = ReferencePool::Acquire<NumberEventArgs>();
  args->Fill(value, std::move(text));
  return args;
}

inline std::unique_ptr<WordEventArgs> Word(std::string word) {
  auto args = ReferencePool::Acquire<WordEventArgs>();
  args->Fill(std::move(word));
  return args;
}

}  // namespace hearth::framework::testing
