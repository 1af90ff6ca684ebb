#pragma once
// The host's event-argument classes from Lua: a fixture with an empty reference pool, and the
// face every scripted event class shows (its class-wide EventId, each instance's Id, both
// read-only).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "framework/core/reference_pool.h"
#include "host/script_test.h"

namespace hearth::testing {

struct EventClass {
  const char* name;
  std::int32_t id;
};

class EventArgsScriptTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    framework::ReferencePool::ClearAll();
    Boot();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    framework::ReferencePool::ClearAll();
  }

  // Each class has its own EventId, and every instance (pooled or not) reports it.
  void ExpectOwnEventIds(std::initializer_list<EventClass> classes) {
    std::set<std::int32_t> seen;
    for (const EventClass& c : classes) {
      const std::string cls = c.name;
      EXPECT_EQ(Eval<std::int32_t>("return " + cls + ".EventId"), c.id) << cls;
      EXPECT_TRUE(Eval<bool>("return " + cls + ".Acquire().Id == " + cls + ".EventId")) << cls;
      EXPECT_TRUE(Eval<bool>("return " + cls + "().Id == " + cls + ".EventId")) << cls;
      EXPECT_EQ(ErrorOf(cls + ".EventId = 1"),
                "test:1: cannot set read-only property 'EventId' of " + cls);
      EXPECT_EQ(ErrorOf(cls + ".Acquire().Id = 1"),
                "test:1: cannot set read-only property 'Id' of " + cls);
      seen.insert(c.id);
    }
    EXPECT_EQ(seen.size(), classes.size());
  }

  void ExpectSnippets(std::initializer_list<Snippet> cases) {
    for (const Snippet& c : cases) EXPECT_EQ(Eval<std::string>(c.code), c.expected) << c.code;
  }
};

}  // namespace hearth::testing
