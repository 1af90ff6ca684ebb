// The sliding-window speed: only what arrived within the window counts, per second.
#include "framework/http/download_speed_meter.h"

#include <gtest/gtest.h>

namespace hearth::framework {
namespace {

using Clock = DownloadSpeedMeter::Clock;
using std::chrono::milliseconds;

TEST(DownloadSpeedMeterTest, TheSpeedIsWhatArrivedWithinTheWindowPerSecond) {
  DownloadSpeedMeter meter(std::chrono::seconds(2));
  const Clock::time_point t0{};
  EXPECT_EQ(meter.BytesPerSecond(t0), 0.0f);
  meter.Record(1000, t0 + milliseconds(100));
  meter.Record(3000, t0 + milliseconds(900));
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t0 + milliseconds(1000)), 2000.0f);
  // The first sample leaves the window 2 s after it arrived, the second one later.
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t0 + milliseconds(2100)), 1500.0f);
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t0 + milliseconds(2900)), 0.0f);
}

TEST(DownloadSpeedMeterTest, SamplesOfOneInstantAddUpAndResetForgetsAll) {
  DownloadSpeedMeter meter(std::chrono::seconds(1));
  const Clock::time_point t{std::chrono::hours(1)};
  meter.Record(10, t);
  meter.Record(20, t);
  meter.Record(0, t);
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t), 30.0f);
  meter.Reset();
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t), 0.0f);
}

TEST(DownloadSpeedMeterTest, AShorterWindowForgetsSooner) {
  DownloadSpeedMeter meter(std::chrono::seconds(1));
  const Clock::time_point t0{};
  meter.Record(500, t0);
  meter.set_window(milliseconds(250));
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t0 + milliseconds(100)), 2000.0f);
  EXPECT_FLOAT_EQ(meter.BytesPerSecond(t0 + milliseconds(300)), 0.0f);
  meter.set_window(milliseconds(0));  // refused: a window has a length
  EXPECT_EQ(meter.window(), milliseconds(250));
}

}  // namespace
}  // namespace hearth::framework
