/*
 * Runs one connection at a time and turns what it reports into state changes, handler calls and
 * events for the sink. Update drains the connection's events in order and passes them to Handle,
 * which marks the channel connected, delivers a packet, reports an error or closes; the heartbeat
 * comes last. Handlers and the sink may call back into the channel, so Connect and Close raise
 * generation_, and the loops stop once it differs from the value they started with. The channel
 * must be owned by a shared_ptr, as Create arranges, because events carry shared_from_this().
 */
#include "framework/net/network_channel.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/log.h"
#include "framework/core/reference_pool.h"
#include "framework/net/network_connection.h"
#include "framework/net/network_events.h"

namespace hearth::framework {

namespace {
constexpr std::int32_t kMaxPort = 65535;
}  // namespace

std::shared_ptr<NetworkChannel> NetworkChannel::Create(
    std::string name, std::shared_ptr<INetworkChannelHelper> helper, EventSink sink,
    engine::Logger* log) {
  std::shared_ptr<NetworkChannel> channel(
      new NetworkChannel(std::move(name), std::move(helper), std::move(sink), log));
  // Runs once the shared pointer exists, so a helper can already use shared_from_this() on the
  // channel, which the constructor could not offer.
  channel->helper_->Initialize(*channel);
  return channel;
}

NetworkChannel::NetworkChannel(std::string name, std::shared_ptr<INetworkChannelHelper> helper,
                               EventSink sink, engine::Logger* log)
    : name_(std::move(name)), helper_(std::move(helper)), sink_(std::move(sink)), log_(log) {}

NetworkChannel::~NetworkChannel() {
  // No events from here: nobody can be told about a channel that is going away.
  if (connection_) connection_->Stop();
  if (!shut_down_) helper_->Shutdown();
}

engine::Logger& NetworkChannel::log() const {
  return log_ != nullptr ? *log_ : engine::CurrentLogger();
}

AddressFamily NetworkChannel::address_family() const {
  return connection_ ? connection_->family() : AddressFamily::Unknown;
}

std::size_t NetworkChannel::send_queue_bytes() const {
  return connection_ ? connection_->send_queue_bytes() : 0;
}

std::size_t NetworkChannel::receive_queue_count() const {
  return connection_ ? connection_->waiting_events() : 0;
}

void NetworkChannel::RegisterHandler(std::shared_ptr<IPacketHandler> handler) {
  // Several handlers may share an id; they are called in the order they were registered.
  if (handler) handlers_[handler->Id()].push_back(std::move(handler));
}

std::size_t NetworkChannel::handler_count() const {
  std::size_t count = 0;
  for (const auto& [id, list] : handlers_) count += list.size();
  return count;
}

bool NetworkChannel::Connect(const std::string& address, std::int32_t port) {
  return Connect(address, port, AddressFamily::Unknown);
}

bool NetworkChannel::Connect(const std::string& address, std::int32_t port, AddressFamily family) {
  if (shut_down_) return Refuse("the channel is shut down");
  if (state_ != State::Closed) return Refuse("the channel is already connecting or connected");
  if (port <= 0 || port > kMaxPort) return Refuse("the port is not in 1..65535");
  // Comes before limits_ is passed to the connection, so limits the helper changes here apply to
  // this attempt.
  helper_->PrepareForConnecting();
  ++generation_;
  heart_beat_elapsed_ = 0;
  heart_beat_sent_ = false;
  received_since_heart_beat_ = false;
  miss_heart_beat_count_ = 0;
  connection_ = std::make_unique<NetworkConnection>(name_, helper_, limits_);
  connection_->Start(address, static_cast<std::uint16_t>(port), family);
  state_ = State::Connecting;
  // True means only that the attempt has started; its outcome arrives as an event in a later
  // Update.
  return true;
}

bool NetworkChannel::Refuse(const char* reason) {
  log().Warning("network channel '{}': Connect ignored: {}", name_, reason);
  return false;
}

void NetworkChannel::Close() {
  if (!connection_) return;
  // Read before the state changes: an attempt that never connected closes without a closed event.
  const bool was_connected = state_ == State::Connected;
  connection_->Stop();
  connection_.reset();
  state_ = State::Closed;
  ++generation_;
  if (was_connected) {
    // State and connection are settled before the event fires, so its receiver may call Connect
    // straight away.
    auto args = ReferencePool::Acquire<NetworkClosedEventArgs>();
    args->Fill(shared_from_this());
    Fire(std::move(args));
  }
}

bool NetworkChannel::Send(Packet& packet) {
  if (state_ != State::Connected) return false;
  std::size_t frame_bytes = 0;
  switch (connection_->Send(packet, &frame_bytes)) {
    case NetworkConnection::SendResult::Queued:
      ++sent_packets_;
      Note(true, packet.Id(), frame_bytes);
      return true;
    case NetworkConnection::SendResult::SerializeFailed:
      return false;
    // A full queue ends the connection, whereas a packet that cannot be serialized costs only
    // itself.
    case NetworkConnection::SendResult::QueueFull:
      ReportError(NetworkErrorCode::SendQueueFull, 0,
                  fmt::format("the send queue is over its limit of {} bytes",
                              limits_.max_send_queue_bytes));
      Close();
      return false;
  }
  return false;
}

void NetworkChannel::Update(float realElapseSeconds) {
  if (!connection_) return;
  // A handler may drop the last outside reference to this channel, close it or reconnect it.
  const std::shared_ptr<NetworkChannel> self = shared_from_this();
  const std::uint64_t generation = generation_;
  std::vector<ConnectionEvent> batch;
  // Swapping reuses the buffer of events_ and keeps this batch in a local list that a nested
  // Update cannot touch.
  batch.swap(events_);
  connection_->TakeEvents(batch);
  for (ConnectionEvent& event : batch) {
    // If the second of five packets leads to Close, the other three are released below without
    // being handled.
    if (generation_ != generation) break;
    Handle(event);
  }
  // What a closed connection had received is dropped; the buffer's capacity is kept.
  for (ConnectionEvent& event : batch) ReferencePool::Release(std::move(event.packet));
  batch.clear();
  if (events_.empty()) events_.swap(batch);
  // Skipped when the connection changed during the batch, so this frame's time is not counted for
  // a new one.
  if (generation_ == generation) HeartBeat(realElapseSeconds);
}

void NetworkChannel::Handle(ConnectionEvent& event) {
  switch (event.kind) {
    case ConnectionEvent::Kind::Connected: {
      state_ = State::Connected;
      auto args = ReferencePool::Acquire<NetworkConnectedEventArgs>();
      args->Fill(shared_from_this());
      return Fire(std::move(args));
    }
    case ConnectionEvent::Kind::Packet:
      return Deliver(std::move(event.packet), event.wire_bytes);
    case ConnectionEvent::Kind::CustomError: {
      auto args = ReferencePool::Acquire<NetworkCustomErrorEventArgs>();
      args->Fill(shared_from_this(), std::move(event.custom_error_data));
      return Fire(std::move(args));
    }
    case ConnectionEvent::Kind::Error:
      // The error is reported before closing, so a listener hears the reason ahead of any closed
      // event.
      ReportError(event.error_code, event.socket_error, event.message);
      return Close();
    case ConnectionEvent::Kind::PeerClosed:
      return Close();
  }
}

void NetworkChannel::Note(bool sent, std::int32_t id, std::size_t bytes) {
  (sent ? sent_bytes_ : received_bytes_) += bytes;
  // Called once the packet is counted, so its serial is the count either way.
  const std::uint64_t serial = last_packet_serial();
  // A ring indexed by serial - 1: the first packet takes slot 0, and later ones replace the packet
  // kRecentPackets before them.
  recent_packets_[(serial - 1) % kRecentPackets] = {serial, sent, id,
                                                    static_cast<std::uint32_t>(bytes)};
}

void NetworkChannel::Deliver(std::unique_ptr<Packet> packet, std::uint32_t wire_bytes) {
  ++received_packets_;
  Note(false, packet->Id(), wire_bytes);
  // Whatever its id, a packet shows that the peer is alive and ends a run of misses, even when no
  // handler takes it.
  miss_heart_beat_count_ = 0;
  received_since_heart_beat_ = true;
  auto found = handlers_.find(packet->Id());
  if (found == handlers_.end()) {
    log().Warning("network channel '{}': no handler for packet id {}", name_, packet->Id());
  } else {
    // By index: a handler may register another one while we walk.
    const std::uint64_t generation = generation_;
    std::vector<std::shared_ptr<IPacketHandler>>& list = found->second;
    // The order of the tests matters: once a handler has called Shutdown, handlers_ is cleared and
    // list refers to nothing, so shut_down_ is checked before the size is read.
    for (std::size_t i = 0; generation_ == generation && !shut_down_ && i < list.size(); ++i) {
      // The copied pointer keeps the handler alive if the list is cleared during its own call.
      const std::shared_ptr<IPacketHandler> handler = list[i];
      try {
        handler->Handle(this, *packet);
      } catch (const std::exception& e) {
        // One bad packet or script must not stop the ones after it.
        log().Error("network channel '{}': packet handler failed: {}", name_, e.what());
      }
    }
  }
  ReferencePool::Release(std::move(packet));
}

void NetworkChannel::ReportError(NetworkErrorCode code, std::int32_t socket_error,
                                 const std::string& message) {
  log().Error("network channel '{}': network error {}: {}", name_, NetworkErrorCodeName(code),
              message);
  auto args = ReferencePool::Acquire<NetworkErrorEventArgs>();
  args->Fill(shared_from_this(), code, socket_error, message);
  Fire(std::move(args));
}

void NetworkChannel::HeartBeat(float elapsed) {
  if (state_ != State::Connected || heart_beat_interval_ <= 0) return;
  heart_beat_elapsed_ += elapsed;
  if (heart_beat_elapsed_ < heart_beat_interval_) return;
  // Reset rather than reduced by the interval, so one very long frame leads to one heartbeat, not
  // several.
  heart_beat_elapsed_ = 0;
  // A miss needs a heartbeat that went out and no packet since. With an interval of 30, the first
  // goes out at 30; if nothing arrives by 60, that is miss 1, and the next heartbeat follows.
  if (heart_beat_sent_ && !received_since_heart_beat_) {
    ++miss_heart_beat_count_;
    auto args = ReferencePool::Acquire<NetworkMissHeartBeatEventArgs>();
    args->Fill(shared_from_this(), miss_heart_beat_count_);
    Fire(std::move(args));
  }
  received_since_heart_beat_ = false;
  try {
    heart_beat_sent_ = helper_->SendHeartBeat();
  } catch (const std::exception& e) {
    // A heartbeat that was not sent cannot go unanswered, so the next interval counts no miss.
    heart_beat_sent_ = false;
    log().Error("network channel '{}': heartbeat failed: {}", name_, e.what());
  }
}

void NetworkChannel::Fire(std::unique_ptr<GameEventArgs> args) {
  // The sink takes ownership of the arguments; without one they return to the pool here.
  if (sink_) {
    sink_(std::move(args));
  } else {
    ReferencePool::Release(std::move(args));
  }
}

void NetworkChannel::Shutdown() {
  if (shut_down_) return;
  // The connection also uses the helper, so it is stopped before the helper is told to shut down.
  Close();
  shut_down_ = true;
  helper_->Shutdown();
  handlers_.clear();
}

}  // namespace hearth::framework
