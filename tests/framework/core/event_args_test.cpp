/*
 * Checks the Fill, Clear and id behaviour that EventArgs derives from a class's Fields list. Small
 * sample classes stand for the variations: different clear rules, a fill order, no fields at all,
 * and one list shared by two classes. The last tests follow the same rules through the reference
 * pool and through two framework events.
 */
#include "framework/core/event_args.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <tuple>

#include "framework/core/reference_pool.h"
#include "framework/http/web_request_events.h"
#include "framework/net/network_events.h"

namespace hearth::framework {
namespace {

// A field of each kind of Clear rule: reset to its default, reset to a value of its own, kept,
// and one that scripts do not see as a field.
class SampleEventArgs final : public EventArgs<SampleEventArgs> {
 public:
  int Count = 0;
  int Serial = 0;
  std::string Name;
  std::any Payload;

  // The list order is also the order of Fill's parameters. A plain field clears to its type's
  // default, ClearedTo names another value, and Kept leaves the field alone. Payload has no script
  // name but still takes part in Fill and Clear.
  static auto Fields() {
    return std::tuple{Field(&Self::Count, "Count", "a count"),
                      Field(&Self::Serial, "Serial", "a serial").ClearedTo(-1),
                      Field(&Self::Name, "Name", "a name").Kept(), Field(&Self::Payload)};
  }
};

// Fill takes the list in another order, and leaves one field out.
class ReorderedEventArgs final : public EventArgs<ReorderedEventArgs> {
 public:
  int First = 0;
  std::string Second;
  int Untouched = 0;

  // Each entry is the list index of the field that the parameter at that position sets. With {1,
  // 0} the first argument goes to Second and the second to First. Index 2 is absent, so Fill takes
  // two arguments and leaves Untouched alone.
  static constexpr std::array<std::size_t, 2> kFillOrder{1, 0};
  static auto Fields() {
    return std::tuple{Field(&Self::First, "First", ""), Field(&Self::Second, "Second", ""),
                      Field(&Self::Untouched, "Untouched", "").Kept()};
  }
};

class EmptyEventArgs final : public EventArgs<EmptyEventArgs> {};

template <class Event>
class SharedShape : public EventArgs<Event> {
 public:
  int Value = 0;
  // The base is named in full because unqualified lookup does not search a base class that depends
  // on a template parameter. Passing the final class down gives each one its own EventArgs base,
  // and so its own id.
  static auto Fields() { return std::tuple{EventArgs<Event>::Field(&Event::Value, "Value", "")}; }
};
class FirstShared final : public SharedShape<FirstShared> {};
class SecondShared final : public SharedShape<SecondShared> {};

TEST(EventArgsTest, FillSetsTheFieldsInListOrderAndReturnsTheObject) {
  SampleEventArgs args;
  SampleEventArgs& filled = args.Fill(3, 8, "name", std::any(2.5));
  EXPECT_EQ(&filled, &args);
  EXPECT_EQ(args.Count, 3);
  EXPECT_EQ(args.Serial, 8);
  EXPECT_EQ(args.Name, "name");
  EXPECT_EQ(std::any_cast<double>(args.Payload), 2.5);
  // The parameter type and count are checked at compile time, so a mistake in the list stops the
  // build.
  static_assert(std::is_same_v<FillParameter<SampleEventArgs, 2>, std::string>);
  static_assert(kFillCount<SampleEventArgs> == 4);
}

TEST(EventArgsTest, ClearFollowsEachFieldsRule) {
  SampleEventArgs args;
  args.Fill(3, 8, "name", std::any(1));
  args.Clear();
  EXPECT_EQ(args.Count, 0);
  // Serial goes to -1 and not to the 0 of its member initialiser, which shows that the rule in the
  // list wins.
  EXPECT_EQ(args.Serial, -1);
  EXPECT_EQ(args.Name, "name");
  EXPECT_FALSE(args.Payload.has_value());
}

TEST(EventArgsTest, AFillOrderPermutesTheParametersAndLeavesTheRestAlone) {
  ReorderedEventArgs args;
  args.Untouched = 5;
  args.Fill("second", 1);
  EXPECT_EQ(args.First, 1);
  EXPECT_EQ(args.Second, "second");
  EXPECT_EQ(args.Untouched, 5);
  static_assert(std::is_same_v<FillParameter<ReorderedEventArgs, 0>, std::string>);
  static_assert(kFillCount<ReorderedEventArgs> == 2);

  EmptyEventArgs empty;
  // A class without a Fields list still has a Fill, which takes no arguments and returns the
  // object.
  EXPECT_EQ(&empty.Fill(), &empty);
  empty.Clear();
}

TEST(EventArgsTest, ClassesOverOneSharedListHaveTheirOwnIds) {
  EXPECT_NE(FirstShared::EventId(), SecondShared::EventId());
  EXPECT_EQ(FirstShared().Id(), FirstShared::EventId());
  // Binding the temporary to a const reference keeps it alive to the end of the test. The id is
  // then read through the base class and must still be the one of the final class.
  const GameEventArgs& base = SecondShared();
  EXPECT_EQ(base.Id(), EventIdOf<SecondShared>());
  FirstShared shared;
  shared.Fill(4);
  shared.Clear();
  EXPECT_EQ(shared.Value, 0);
}

TEST(EventArgsTest, PooledArgumentsComeBackCleared) {
  auto args = ReferencePool::Acquire<SampleEventArgs>();
  args->Fill(3, 8, "kept", std::any(1));
  SampleEventArgs* raw = args.get();
  ReferencePool::Release(std::move(args));
  auto again = ReferencePool::Acquire<SampleEventArgs>();
  // The same object has to come back for the checks to mean anything. A new one would have a
  // Serial of 0 and an empty Name, while a cleared one has -1 and "kept".
  ASSERT_EQ(again.get(), raw);
  EXPECT_EQ(again->Count, 0);
  EXPECT_EQ(again->Serial, -1);
  EXPECT_EQ(again->Name, "kept");
}

// Fields that are not plain values: the response body scripts reach through a method, and an
// enumeration that clears to its Unknown.
TEST(EventArgsTest, FrameworkEventsClearTheirOwnKindsOfFields) {
  WebRequestSuccessEventArgs success;
  success.Fill(1, "http://127.0.0.1/", engine::Bytes{'o', 'k'}, std::any(2));
  EXPECT_EQ(success.GetWebResponseBytes(), (engine::Bytes{'o', 'k'}));
  success.Clear();
  // The body is read back through the method after Fill, but the field itself is checked after
  // Clear.
  EXPECT_TRUE(success.WebResponseBytes.empty());
  EXPECT_EQ(success.WebRequestUri, "");

  NetworkErrorEventArgs error;
  error.Fill(nullptr, NetworkErrorCode::ConnectError, 111, "refused");
  error.Clear();
  EXPECT_EQ(error.ErrorCode, NetworkErrorCode::Unknown);
  EXPECT_EQ(error.SocketErrorCode, 0);
  EXPECT_EQ(error.ErrorMessage, "");
}

}  // namespace
}  // namespace hearth::framework
