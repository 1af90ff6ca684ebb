// The receive path of a network channel over loopback: a sender thread writes ready-made frames
// as fast as the socket takes them; the main thread updates the channel until a C++ handler has
// been given every packet (cut by the game's NetworkChannelHelper on the channel's thread,
// delivered on the main thread). Baseline: an in-cache memcpy of the same number of bytes, in
// the same chunk size, measured in the same run. Prints messages/s, bytes/s and the ratio.
// A second benchmark cuts frames that are already in memory through the same helper calls the
// channel's thread makes, to show the deframing cost apart from the socket.
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/reference_pool.h"
#include "framework/net/byte_stream.h"
#include "framework/net/i_packet_handler.h"
#include "framework/net/network_channel.h"
#include "host/net/network_channel_extension.h"
#include "host/net/network_channel_helper.h"
#include "host/net/protocol_packet.h"

namespace {

using Clock = std::chrono::steady_clock;
using hearth::engine::Bytes;

class CountingHandler final : public hearth::framework::IPacketHandler {
 public:
  std::int32_t Id() const override { return hearth::ProtocolPacket::kId; }
  void Handle(hearth::framework::NetworkChannel*, hearth::framework::Packet& packet) override {
    bytes += static_cast<hearth::ProtocolPacket&>(packet).Data.size();
    ++count;
  }
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
};

// Accepts one connection and, once started, writes `stream` to it in large writes.
class Sender {
 public:
  explicit Sender(const Bytes& stream)
      : stream_(stream), acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
    thread_ = std::thread([this] {
      asio::ip::tcp::socket socket(io_);
      acceptor_.accept(socket);
      while (!go_.load()) std::this_thread::yield();
      constexpr std::size_t kWrite = 1 << 20;
      for (std::size_t at = 0; at < stream_.size(); at += kWrite) {
        asio::write(socket,
                    asio::buffer(stream_.data() + at, std::min(kWrite, stream_.size() - at)));
      }
      while (!done_.load()) std::this_thread::yield();
    });
  }
  ~Sender() {
    done_ = true;
    thread_.join();
  }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  void Go() { go_ = true; }

 private:
  const Bytes& stream_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
  std::atomic<bool> go_{false};
  std::atomic<bool> done_{false};
};

Bytes MakeStream(std::size_t messages, std::size_t body) {
  const Bytes frame = hearth::NetworkChannelExtension::Frame(1001, Bytes(body, 0x5A));
  Bytes stream;
  stream.reserve(frame.size() * messages);
  for (std::size_t i = 0; i < messages; ++i)
    stream.insert(stream.end(), frame.begin(), frame.end());
  return stream;
}

// Seconds to receive and deliver every message of `stream`.
double ReceiveSeconds(const Bytes& stream, std::size_t messages) {
  Sender sender(stream);
  auto channel = hearth::framework::NetworkChannel::Create(
      "bench", std::make_shared<hearth::NetworkChannelHelper>(), nullptr);
  auto handler = std::make_shared<CountingHandler>();
  channel->RegisterHandler(handler);
  channel->Connect("127.0.0.1", sender.port());
  while (!channel->connected()) channel->Update(0);
  const auto start = Clock::now();
  sender.Go();
  while (handler->count < messages) channel->Update(0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  channel->Shutdown();
  return seconds;
}

// Seconds for plain blocking reads of the same stream on the same kind of socket, nothing cut or
// delivered: what loopback TCP itself costs, to tell the channel's share of the time.
double RawReadSeconds(const Bytes& stream, int receive_buffer) {
  Sender sender(stream);
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.open(asio::ip::tcp::v4());
  if (receive_buffer > 0) socket.set_option(asio::socket_base::receive_buffer_size(receive_buffer));
  socket.connect({asio::ip::make_address("127.0.0.1"), sender.port()});
  std::vector<std::uint8_t> buffer(256 * 1024);
  const auto start = Clock::now();
  sender.Go();
  for (std::size_t got = 0; got < stream.size();) got += socket.read_some(asio::buffer(buffer));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds to copy the same bytes in frames of the same size out of a buffer that stays in cache.
double MemcpySeconds(std::size_t total, std::size_t chunk) {
  constexpr std::size_t kArena = 256 * 1024;
  const std::size_t per_arena = std::max<std::size_t>(1, kArena / chunk);
  std::vector<std::uint8_t> source(per_arena * chunk, 0x5A);
  std::vector<std::uint8_t> target(per_arena * chunk);
  const auto start = Clock::now();
  std::size_t slot = 0;
  for (std::size_t copied = 0; copied < total; copied += chunk) {
    std::memcpy(target.data() + slot * chunk, source.data() + slot * chunk, chunk);
    benchmark::ClobberMemory();
    slot = slot + 1 == per_arena ? 0 : slot + 1;
  }
  benchmark::DoNotOptimize(target.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Receive(benchmark::State& state) {
  const auto messages = static_cast<std::size_t>(state.range(0));
  const auto body = static_cast<std::size_t>(state.range(1));
  const Bytes stream = MakeStream(messages, body);
  const std::size_t frame = stream.size() / messages;
  double net = 0;
  double copy = 0;
  double raw = 0;
  for (auto _ : state) {
    net = ReceiveSeconds(stream, messages);
    copy = MemcpySeconds(stream.size(), frame);
    raw = RawReadSeconds(stream, hearth::NetworkChannelHelper::kSocketBufferSize);
    state.SetIterationTime(net);
  }
  const double bytes = static_cast<double>(stream.size());
  state.counters["msgs_per_s"] = static_cast<double>(messages) / net;
  state.counters["bytes_per_s"] = bytes / net;
  state.counters["memcpy_bytes_per_s"] = bytes / copy;
  state.counters["ratio_vs_memcpy"] = copy / net;
  state.counters["ratio_vs_raw_tcp"] = raw / net;
  std::printf(
      "%zu messages of %zu body bytes (%zu-byte frames): %.0f messages/s, %.3f GB/s; "
      "memcpy %.3f GB/s, ratio %.3f; plain socket reads %.3f GB/s, ratio %.3f\n",
      messages, body, frame, static_cast<double>(messages) / net, bytes / net / 1e9,
      bytes / copy / 1e9, copy / net, bytes / raw / 1e9, raw / net);
  // Small frames are judged by the messages delivered to the main thread.
  if (body <= 1024) {
    const double rate = static_cast<double>(messages) / net;
    std::printf("  %zu-byte bodies: %.0f messages/s (target >= 1000000: %s)\n", body, rate,
                rate >= 1e6 ? "met" : "NOT met");
  }
}

// Seconds to cut every frame of `stream` with the game's helper (header, then body, as the
// connection does), hand each packet to the handler and give it back to the pool.
double DeframeSeconds(const Bytes& stream, CountingHandler& handler) {
  using hearth::framework::ByteStream;
  using hearth::framework::ReferencePool;
  hearth::NetworkChannelHelper helper;
  const auto header_length = static_cast<std::size_t>(helper.PacketHeaderLength());
  const auto start = Clock::now();
  for (std::size_t at = 0; at < stream.size();) {
    std::any custom;
    ByteStream header_bytes(std::span<const std::uint8_t>(stream.data() + at, header_length));
    std::unique_ptr<hearth::framework::IPacketHeader> header =
        helper.DeserializePacketHeader(header_bytes, custom);
    at += header_length;
    const auto body_length = static_cast<std::size_t>(header->PacketLength());
    ByteStream body(std::span<const std::uint8_t>(stream.data() + at, body_length));
    std::unique_ptr<hearth::framework::Packet> packet =
        helper.DeserializePacket(*header, body, custom);
    at += body_length;
    ReferencePool::Release(std::move(header));
    handler.Handle(nullptr, *packet);
    ReferencePool::Release(std::move(packet));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds to memcpy every frame of `stream` out of the same memory into one frame-sized buffer:
// the copy a deframer cannot avoid, from memory that is no more in cache than the deframer's.
double MemcpyFramesSeconds(const Bytes& stream, std::size_t frame) {
  std::vector<std::uint8_t> target(frame);
  const auto start = Clock::now();
  for (std::size_t at = 0; at + frame <= stream.size(); at += frame) {
    std::memcpy(target.data(), stream.data() + at, frame);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DeframeInMemory(benchmark::State& state) {
  const auto messages = static_cast<std::size_t>(state.range(0));
  const auto body = static_cast<std::size_t>(state.range(1));
  const Bytes stream = MakeStream(messages, body);
  const std::size_t frame = stream.size() / messages;
  double cut = 0;
  double copy = 0;
  for (auto _ : state) {
    CountingHandler handler;
    cut = DeframeSeconds(stream, handler);
    copy = MemcpyFramesSeconds(stream, frame);
    if (handler.count != messages) state.SkipWithError("frames were lost");
    state.SetIterationTime(cut);
  }
  const double bytes = static_cast<double>(stream.size());
  state.counters["ratio_vs_memcpy"] = copy / cut;
  std::printf(
      "%zu frames of %zu body bytes in memory: deframing %.3f GB/s, memcpy %.3f GB/s, ratio "
      "%.3f (target >= 0.5: %s)\n",
      messages, body, bytes / cut / 1e9, bytes / copy / 1e9, copy / cut,
      copy / cut >= 0.5 ? "met" : "NOT met");
}

BENCHMARK(BM_DeframeInMemory)
    ->Args({1000, 64 * 1024})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Receive)
    ->Args({1000000, 64})
    ->Args({1000, 64 * 1024})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
