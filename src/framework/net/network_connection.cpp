/*
 * Runs one TCP connection on an asio context with its own thread, which connects, cuts the
 * received bytes into frames and writes the queued ones. Results cross to the main thread through
 * an inbox under one mutex, and bytes to send cross the other way through a queue under another. A
 * full inbox pauses reading until TakeEvents drains it. The first ending sets `ended_`, closes the
 * socket and posts the last event, after which late handlers return at once. While recording, the
 * drained events are written down too; in a replay there is no thread or socket and the events
 * come from the recording.
 */
#include "framework/net/network_connection.h"

#include <fmt/format.h>

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/replay/recording.h"
#include "framework/core/reference_pool.h"

namespace hearth::framework {

namespace {
// The receive buffer holds several frames of the usual size, so moving an incomplete frame to its
// front is rare; a buffer grown for a large frame shrinks back when it has drained.
constexpr std::size_t kReceiveBufferBytes = 256 * 1024;
constexpr std::size_t kMinReadRoom = 16 * 1024;
// With this at 1 MiB, a 2 MiB body grows the buffer to 2 MiB plus 16 KiB, and once drained it goes
// back to 256 KiB.
constexpr std::size_t kShrinkAbove = 4 * kReceiveBufferBytes;
// A header longer than this is a helper fault, not a layout.
constexpr std::int32_t kMaxHeaderLength = 1024;
// What a queued event costs besides its frame's bytes (the event, a small packet or error
// value). Counted against the receive-queue limit, so a flood of empty frames, each one an event,
// fills the inbox as surely as large ones do.
constexpr std::size_t kQueuedEventBytes = sizeof(ConnectionEvent) + 64;

// "2.5" for 2.5 seconds: no trailing zeros.
std::string Seconds(double seconds) {
  // std::to_string gives six decimals: 2.5 is "2.500000" and becomes "2.5", while 10 is
  // "10.000000", then "10.", then "10". The dot keeps the trimming away from the zero of the 10.
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Unknown would give v4 here, so BeginConnect resolves without a protocol in that case.
asio::ip::tcp ProtocolOf(AddressFamily family) {
  return family == AddressFamily::InterNetworkV6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4();
}

AddressFamily FamilyOf(const asio::ip::tcp::endpoint& endpoint) {
  return endpoint.address().is_v6() ? AddressFamily::InterNetworkV6 : AddressFamily::InterNetwork;
}

ConnectionEvent EventOf(ConnectionEvent::Kind kind) {
  ConnectionEvent event;
  event.kind = kind;
  return event;
}
}  // namespace

// The work guard keeps the context running while no operation is pending, as when reading is
// paused for a full inbox. Stop ends the run regardless of it.
NetworkConnection::NetworkConnection(std::string channel_name,
                                     std::shared_ptr<INetworkChannelHelper> helper,
                                     ConnectionLimits limits)
    : channel_name_(std::move(channel_name)),
      helper_(std::move(helper)),
      limits_(limits),
      work_(asio::make_work_guard(io_)),
      socket_(io_),
      resolver_(io_),
      connect_timer_(io_),
      frame_timer_(io_) {}

NetworkConnection::~NetworkConnection() {
  Stop();
}

void NetworkConnection::Start(const std::string& address, std::uint16_t port,
                              AddressFamily family) {
  address_ = address;
  port_ = port;
  requested_family_ = family;
  if (engine::Recording* recording = engine::Recording::Active()) {
    recording->Check(engine::RecordKind::NetConnect, {channel_name_, address, std::int64_t{port}},
                     fmt::format("connects channel '{}' to {}:{}", channel_name_, address, port));
    recorded_ = recording->recording();
    replayed_ = recording->replaying();
    if (replayed_) {
      // BeginConnect does not run in a replay, yet ReplayFrame needs the header length. It is
      // clamped here instead of refused: -1 becomes 0 and 5000 becomes 1024.
      header_length_ = static_cast<std::size_t>(
          std::clamp<std::int32_t>(helper_->PacketHeaderLength(), 0, kMaxHeaderLength));
      return;
    }
  }
  // The arguments are kept in members because this runs later, on the network thread.
  asio::post(io_, [this] { BeginConnect(address_, port_, requested_family_); });
  thread_ = std::thread([this] { Run(); });
}

// The order matters: the network thread uses the socket until it has been joined, so the close
// comes last. Bytes still queued are not written. A second call, or one after a replay, finds no
// thread to join. It must not run on the network thread, which cannot join itself.
void NetworkConnection::Stop() {
  io_.stop();
  if (thread_.joinable()) thread_.join();
  asio::error_code ignored;
  socket_.close(ignored);
}

// An exception from a handler leaves io_.run(), and Fail then posts the error from this same
// thread. The context is not run again, so no further handler follows.
void NetworkConnection::Run() {
  try {
    io_.run();
  } catch (const std::exception& e) {
    // A fault in a handler must not take the process down; it ends this connection.
    Fail({NetworkErrorCode::Unknown, 0, fmt::format("the network thread failed: {}", e.what())});
  } catch (...) {
    Fail({NetworkErrorCode::Unknown, 0, "the network thread failed with an unknown error"});
  }
}

// ---- connecting ---------------------------------------------------------------------------

void NetworkConnection::BeginConnect(const std::string& address, std::uint16_t port,
                                     AddressFamily family) {
  // This is checked before any network work, since reading and cutting both count on a header
  // length of at least 1.
  const std::int32_t header_length = helper_->PacketHeaderLength();
  if (header_length <= 0 || header_length > kMaxHeaderLength) {
    return Fail({NetworkErrorCode::DeserializePacketHeaderError, 0,
                 fmt::format("the channel helper's packet header length {} is out of range [1, {}]",
                             header_length, kMaxHeaderLength)});
  }
  header_length_ = static_cast<std::size_t>(header_length);
  // The wait starts before the name is resolved, so one timeout covers resolving and connecting
  // together. Going through a double keeps fractions of a second.
  connect_timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(limits_.connect_timeout)));
  connect_timer_.async_wait([this](const asio::error_code& error) { OnConnectTimeout(error); });

  asio::error_code not_literal;
  // A literal address needs no resolver. For a host name make_address sets the error code, which
  // here means "resolve it" and is not a failure.
  const asio::ip::address literal = asio::ip::make_address(address, not_literal);
  if (!not_literal) {
    const asio::ip::tcp::endpoint endpoint(literal, port);
    if (family != AddressFamily::Unknown && FamilyOf(endpoint) != family) {
      return Fail(
          {NetworkErrorCode::AddressFamilyError, 0,
           fmt::format("{} is not an address of family {}", address, AddressFamilyName(family))});
    }
    return OpenAndConnect(endpoint);
  }
  auto on_resolved = [this, family, address](const asio::error_code& error,
                                             const Endpoints& endpoints) {
    OnResolved(error, endpoints, family, address);
  };
  if (family == AddressFamily::Unknown) {
    resolver_.async_resolve(address, std::to_string(port), on_resolved);
  } else {
    resolver_.async_resolve(ProtocolOf(family), address, std::to_string(port), on_resolved);
  }
}

void NetworkConnection::OnResolved(const asio::error_code& error, const Endpoints& endpoints,
                                   AddressFamily family, const std::string& address) {
  // Cancelling cannot recall a resolution that has already completed, so `ended_` is checked
  // besides the aborted code.
  if (ended_ || error == asio::error::operation_aborted) return;
  if (error || endpoints.empty()) {
    std::string message = fmt::format("{} does not resolve", address);
    if (family != AddressFamily::Unknown) {
      message = fmt::format("{} to an address of family {}", message, AddressFamilyName(family));
    }
    if (error) message = fmt::format("{}: {}", message, error.message());
    return Fail({NetworkErrorCode::AddressFamilyError, error.value(), message});
  }
  // The resolver's order decides, as the first endpoint is the one tried.
  OpenAndConnect(endpoints.begin()->endpoint());
}

void NetworkConnection::OpenAndConnect(const asio::ip::tcp::endpoint& endpoint) {
  asio::error_code error;
  // The socket is opened by hand so that the options are in place before the handshake, where the
  // receive buffer's size can still affect the TCP window scaling. A size of 0 or less leaves the
  // system's default. The first error skips the remaining options.
  socket_.open(endpoint.protocol(), error);
  if (!error && limits_.receive_buffer_size > 0) {
    socket_.set_option(asio::socket_base::receive_buffer_size(limits_.receive_buffer_size), error);
  }
  if (!error && limits_.send_buffer_size > 0) {
    socket_.set_option(asio::socket_base::send_buffer_size(limits_.send_buffer_size), error);
  }
  // Game messages are small and latency matters more than packing them.
  if (!error) socket_.set_option(asio::ip::tcp::no_delay(true), error);
  if (error) return Fail({NetworkErrorCode::ConnectError, error.value(), error.message()});
  socket_.async_connect(endpoint, [this](const asio::error_code& e) { OnConnected(e); });
}

void NetworkConnection::OnConnected(const asio::error_code& error) {
  if (ended_) return;
  if (error) return Fail({NetworkErrorCode::ConnectError, error.value(), error.message()});
  // Set before the Flush below, which writes nothing until then. It also disarms a timeout whose
  // handler is already queued.
  connected_ = true;
  connect_timer_.cancel();
  asio::error_code ignored;
  const asio::ip::tcp::endpoint remote = socket_.remote_endpoint(ignored);
  family_ = FamilyOf(remote);
  receive_.resize(kReceiveBufferBytes);
  // Posted before the first read starts, so the connected event stands ahead of every packet in
  // the inbox.
  PostOne(EventOf(ConnectionEvent::Kind::Connected));
  ReadSome();
  // Packets queued while connecting had their flush return without writing, so they go out now.
  Flush();
}

void NetworkConnection::OnConnectTimeout(const asio::error_code& error) {
  // A cancelled wait arrives with an error. One that expired just before the cancel arrives
  // without, hence the other two checks.
  if (error || ended_ || connected_) return;
  Fail({NetworkErrorCode::ConnectError, 0,
        fmt::format("connect timed out after {} s", Seconds(limits_.connect_timeout))});
}

// ---- reading ------------------------------------------------------------------------------

void NetworkConnection::ReadSome() {
  if (ended_) return;
  PrepareReadRoom();
  // The read writes straight into `receive_`, so the buffer must not be resized or moved until
  // OnRead runs. One read is outstanding at a time: the next starts from OnRead or, after a pause,
  // from ResumeReading.
  socket_.async_read_some(
      asio::buffer(receive_.data() + end_, receive_.size() - end_),
      [this](const asio::error_code& error, std::size_t bytes) { OnRead(error, bytes); });
}

// The bytes from `begin_` to `end_` are received but not yet cut. Once there are none, both return
// to the front at no cost.
void NetworkConnection::PrepareReadRoom() {
  if (begin_ == end_) {
    begin_ = end_ = 0;
    if (receive_.size() > kShrinkAbove) {
      receive_.resize(kReceiveBufferBytes);
      receive_.shrink_to_fit();
    }
  }
  // Room for the whole header or body being read, plus some to read the next one with it. The
  // body length was checked against the limits before it gets here.
  const std::size_t unit = header_ != nullptr ? body_length_ : header_length_;
  // A 300,000-byte body wants 316,384 bytes, more than the usual 262,144, so the buffer grows.
  // Unread bytes are moved to the front first, and it grows only if it is too small even then. As
  // the unread bytes are fewer than `unit` here, more than kMinReadRoom stays free and the read
  // never gets an empty buffer.
  const std::size_t wanted = unit + kMinReadRoom;
  if (receive_.size() - begin_ < wanted && begin_ > 0) {
    std::memmove(receive_.data(), receive_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (receive_.size() < wanted) receive_.resize(wanted);
}

void NetworkConnection::OnRead(const asio::error_code& error, std::size_t bytes) {
  if (ended_) return;
  if (error) return OnReadFailed(error);
  end_ += bytes;
  batch_.clear();
  std::size_t batch_bytes = 0;
  std::optional<Failure> failure = CutFrames(batch_, batch_bytes);
  // The batch is posted before a failure is reported, so the good frames ahead of a bad one still
  // reach the main thread, and before the error.
  const bool full = Post(batch_, batch_bytes);
  if (failure) return Fail(std::move(*failure));
  if (full) {
    // Reading waits for the main thread; the peer's slowness is not what holds the frame up.
    frame_timer_.cancel();
    deadline_frame_.reset();
    return;
  }
  WatchFrameDeadline();
  ReadSome();
}

void NetworkConnection::OnReadFailed(const asio::error_code& error) {
  if (error == asio::error::operation_aborted) return;
  // The end of the stream between two frames is an ordinary close by the peer; within a frame it
  // is an error.
  if (error == asio::error::eof) {
    if (!FramePending()) return EndWith(EventOf(ConnectionEvent::Kind::PeerClosed));
    // A header already cut is no longer in the buffer and is added back: with a 4-byte header and
    // 10 of 50 body bytes received, this gives 14.
    const std::size_t have = (end_ - begin_) + (header_ != nullptr ? header_length_ : 0);
    return Fail({NetworkErrorCode::ReceiveError, 0,
                 fmt::format("the server closed the connection in the middle of a frame ({} bytes "
                             "of the frame received)",
                             have)});
  }
  Fail({NetworkErrorCode::ReceiveError, error.value(), error.message()});
}

std::optional<NetworkConnection::Failure> NetworkConnection::CutFrames(
    std::vector<ConnectionEvent>& batch, std::size_t& batch_bytes) {
  // What the helper throws becomes a failure here and does not escape into Run, so the frames
  // already in `batch` are kept and still posted.
  try {
    bool cut = true;
    while (cut) {
      if (std::optional<Failure> failure = CutOneFrame(batch, batch_bytes, cut)) return failure;
    }
    return std::nullopt;
  } catch (const std::exception& e) {
    return Failure{NetworkErrorCode::DeserializePacketError, 0,
                   fmt::format("the channel helper failed: {}", e.what())};
  } catch (...) {
    return Failure{NetworkErrorCode::DeserializePacketError, 0,
                   "the channel helper failed with an unknown error"};
  }
}

std::optional<NetworkConnection::Failure> NetworkConnection::CutOneFrame(
    std::vector<ConnectionEvent>& batch, std::size_t& batch_bytes, bool& cut) {
  // `header_` carries the state between reads: null while a header is awaited, set while its body
  // is. Returning nullopt with `cut` false means more bytes are needed; with `cut` true the caller
  // tries for another frame.
  cut = false;
  if (header_ == nullptr) {
    if (end_ - begin_ < header_length_) return std::nullopt;
    ByteStream source(std::span<const std::uint8_t>(receive_.data() + begin_, header_length_));
    std::any custom_error_data;
    std::unique_ptr<IPacketHeader> header =
        helper_->DeserializePacketHeader(source, custom_error_data);
    // Copied now because the body may arrive in a later read, when these bytes may have been
    // overwritten.
    if (recorded_)
      header_bytes_.assign(receive_.data() + begin_, receive_.data() + begin_ + header_length_);
    begin_ += header_length_;
    if (header == nullptr) {
      // The helper's own error goes into the batch first, so the main thread gets it before the
      // header error that ends the connection.
      if (custom_error_data.has_value()) {
        ConnectionEvent event = EventOf(ConnectionEvent::Kind::CustomError);
        event.custom_error_data = std::move(custom_error_data);
        event.frame = header_bytes_;
        batch.push_back(std::move(event));
      }
      return Failure{NetworkErrorCode::DeserializePacketHeaderError, 0,
                     "the channel helper made no packet header"};
    }
    // The length comes from the peer, so it is checked before PrepareReadRoom sizes a buffer by
    // it.
    if (std::optional<Failure> failure = CheckLength(header->PacketLength())) {
      ReferencePool::Release(std::move(header));
      return failure;
    }
    body_length_ = static_cast<std::size_t>(header->PacketLength());
    header_ = std::move(header);
  }
  if (end_ - begin_ < body_length_) return std::nullopt;
  ByteStream source(std::span<const std::uint8_t>(receive_.data() + begin_, body_length_));
  std::any custom_error_data;
  std::unique_ptr<Packet> packet = helper_->DeserializePacket(*header_, source, custom_error_data);
  ReferencePool::Release(std::move(header_));
  engine::Bytes frame;
  if (recorded_) {
    frame = std::move(header_bytes_);
    frame.insert(frame.end(), receive_.data() + begin_, receive_.data() + begin_ + body_length_);
  }
  // The position moves by the length the header announced, however much of the body the helper
  // read, so the next frame starts at the right byte.
  begin_ += body_length_;
  // The count doubles as the number of the frame now being received, by which the deadline tells
  // frames apart.
  ++frames_cut_;
  cut = true;
  if (packet != nullptr) {
    ConnectionEvent event = EventOf(ConnectionEvent::Kind::Packet);
    event.packet = std::move(packet);
    event.wire_bytes = static_cast<std::uint32_t>(header_length_ + body_length_);
    event.frame = std::move(frame);
    batch.push_back(std::move(event));
  } else if (custom_error_data.has_value()) {
    ConnectionEvent event = EventOf(ConnectionEvent::Kind::CustomError);
    event.custom_error_data = std::move(custom_error_data);
    event.frame = std::move(frame);
    batch.push_back(std::move(event));
  } else {
    return std::nullopt;  // skipped: nothing waits for the main thread
  }
  // With a 4-byte header and an empty body, this adds 4 bytes plus kQueuedEventBytes.
  batch_bytes += header_length_ + body_length_ + kQueuedEventBytes;
  return std::nullopt;
}

std::optional<NetworkConnection::Failure> NetworkConnection::CheckLength(
    std::int32_t length) const {
  // A negative length is never a frame, whatever minimum the limits were given.
  const std::int32_t min_length = std::max(limits_.min_packet_length, 0);
  if (length >= min_length && length <= limits_.max_packet_length) return std::nullopt;
  return Failure{NetworkErrorCode::FramingError, 0,
                 fmt::format("packet length {} is out of range [{}, {}]", length, min_length,
                             limits_.max_packet_length)};
}

// The deadline belongs to the frame, not to the last read. With 10 s allowed, a frame begun at
// second 0 that gets another byte at second 9 still fails at second 10. If it completes and part
// of the next one is already there, a new wait starts for that one.
void NetworkConnection::WatchFrameDeadline() {
  if (!FramePending()) {
    if (deadline_frame_) frame_timer_.cancel();
    deadline_frame_.reset();
    return;
  }
  if (deadline_frame_ == frames_cut_) return;  // the same frame: its deadline stands
  deadline_frame_ = frames_cut_;
  frame_timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(limits_.frame_deadline)));
  frame_timer_.async_wait([this, frame = frames_cut_](const asio::error_code& error) {
    OnFrameDeadline(error, frame);
  });
}

void NetworkConnection::OnFrameDeadline(const asio::error_code& error, std::uint64_t frame) {
  // A wait that expired just before it was cancelled still arrives without an error, so the frame
  // number it was started for must match both the watched and the current one.
  if (error || ended_ || deadline_frame_ != frame || frames_cut_ != frame || !FramePending()) {
    return;
  }
  Fail({NetworkErrorCode::FrameTimeout, 0,
        fmt::format("a frame did not complete within {} s", Seconds(limits_.frame_deadline))});
}

void NetworkConnection::ResumeReading() {
  if (ended_) return;
  // OnRead dropped the deadline when it paused, so a half-received frame gets its full time again
  // from here.
  WatchFrameDeadline();
  ReadSome();
}

// ---- writing ------------------------------------------------------------------------------

NetworkConnection::SendResult NetworkConnection::Send(Packet& packet, std::size_t* frame_bytes) {
  // The helper appends straight into the queue that Flush swaps away on the network thread, so the
  // lock is held through the serializing.
  std::lock_guard lock(send_mutex_);
  if (replayed_) send_queue_.clear();  // nothing is written in a replay: the bytes are checked
  const std::size_t before = send_queue_.size();
  bool serialized = false;
  try {
    serialized = helper_->Serialize(packet, send_queue_);
  } catch (...) {
    // A half-written frame would corrupt the stream for every frame after it.
    send_queue_.resize(before);
    throw;
  }
  if (!serialized) {
    send_queue_.resize(before);
    return SendResult::SerializeFailed;
  }
  // Bytes being written count as well as those waiting. With a limit of 1000, 600 being written
  // and 300 waiting, a 200-byte frame makes 1100 and is taken back out, leaving the earlier frames
  // whole.
  if (send_queue_.size() + writing_size_ > limits_.max_send_queue_bytes) {
    send_queue_.resize(before);
    return SendResult::QueueFull;
  }
  if (frame_bytes != nullptr) *frame_bytes = send_queue_.size() - before;
  if (recorded_ || replayed_) {
    if (engine::Recording* recording = engine::Recording::Active()) {
      recording->Check(
          engine::RecordKind::NetSend,
          {channel_name_, std::string(send_queue_.begin() + static_cast<std::ptrdiff_t>(before),
                                      send_queue_.end())},
          fmt::format("sends {} bytes on channel '{}'", send_queue_.size() - before,
                      channel_name_));
    }
    if (replayed_) {
      send_queue_.clear();
      return SendResult::Queued;
    }
  }
  // One posted flush serves all sends made before it runs, so ten packets sent in one frame can
  // leave in a single write. A packet that serialized to no bytes posts nothing.
  if (!flush_posted_ && send_queue_.size() > before) {
    flush_posted_ = true;
    asio::post(io_, [this] { Flush(); });
  }
  return SendResult::Queued;
}

std::size_t NetworkConnection::send_queue_bytes() const {
  std::lock_guard lock(send_mutex_);
  // Bytes handed to the socket count until their write has finished.
  return send_queue_.size() + writing_size_;
}

void NetworkConnection::Flush() {
  {
    std::lock_guard lock(send_mutex_);
    // Cleared even when nothing is written below, so that a later Send posts again. A flush that
    // returns early is made up for by OnWritten when a write was under way, or by OnConnected when
    // the connection was not up yet.
    flush_posted_ = false;
    if (writing_ || !connected_ || ended_ || send_queue_.empty()) return;
    // Everything queued goes out in one write; the swap keeps both buffers' capacity.
    writing_bytes_.clear();
    writing_bytes_.swap(send_queue_);
    // The size is kept apart, under the lock, so that other threads can count these bytes without
    // touching the buffer being written.
    writing_size_ = writing_bytes_.size();
  }
  // One write runs at a time, since overlapping async_write calls could interleave their bytes.
  // The buffer must stay as it is until OnWritten.
  writing_ = true;
  asio::async_write(socket_, asio::buffer(writing_bytes_),
                    [this](const asio::error_code& error, std::size_t) { OnWritten(error); });
}

void NetworkConnection::OnWritten(const asio::error_code& error) {
  writing_ = false;
  {
    std::lock_guard lock(send_mutex_);
    writing_size_ = 0;
  }
  if (ended_ || error == asio::error::operation_aborted) return;
  if (error) return Fail({NetworkErrorCode::SendError, error.value(), error.message()});
  // Sends whatever was queued during the write that has just finished.
  Flush();
}

// ---- ending and reporting -----------------------------------------------------------------

void NetworkConnection::Fail(Failure failure) {
  ConnectionEvent event = EventOf(ConnectionEvent::Kind::Error);
  event.error_code = failure.code;
  event.socket_error = failure.socket_error;
  event.message = std::move(failure.message);
  EndWith(std::move(event));
}

void NetworkConnection::EndWith(ConnectionEvent event) {
  // The first ending wins. Closing the socket makes pending operations complete with errors, and
  // because `ended_` is already set these do not become second error events. The event posted here
  // is therefore the connection's last.
  if (ended_) return;
  ended_ = true;
  CloseSocket();
  PostOne(std::move(event));
}

void NetworkConnection::CloseSocket() {
  asio::error_code ignored;
  connect_timer_.cancel();
  frame_timer_.cancel();
  resolver_.cancel();
  socket_.close(ignored);
}

// Returns true when reading must pause. The limit is tested after adding, so the inbox may exceed
// it by one batch: with a limit of 1,000,000, a 50,000-byte batch on top of 990,000 is kept and
// then pauses. The flag is set under the lock TakeInbox uses, so a drain cannot miss it.
bool NetworkConnection::Post(std::vector<ConnectionEvent>& batch, std::size_t batch_bytes) {
  std::lock_guard lock(inbox_mutex_);
  if (inbox_.empty()) {
    inbox_.swap(batch);
  } else {
    inbox_.insert(inbox_.end(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
  }
  inbox_bytes_ += batch_bytes;
  reading_paused_ = inbox_bytes_ >= limits_.max_receive_queue_bytes;
  return reading_paused_;
}

void NetworkConnection::PostOne(ConnectionEvent event) {
  std::lock_guard lock(inbox_mutex_);
  // Not counted in `inbox_bytes_`: the connected event and the ending one never pause reading.
  inbox_.push_back(std::move(event));
}

void NetworkConnection::TakeEvents(std::vector<ConnectionEvent>& events) {
  if (replayed_) return ReplayEvents(events);
  // Events the caller already had are left out of the recording.
  const std::size_t from = events.size();
  TakeInbox(events);
  if (recorded_ && events.size() > from) RecordEvents(events, from);
}

void NetworkConnection::RecordEvents(const std::vector<ConnectionEvent>& events, std::size_t from) {
  engine::Recording* recording = engine::Recording::Active();
  if (recording == nullptr) return;
  // The entry is the channel's name followed by five fields for each event, so two events make 11
  // fields. ReplayEvents reads them in this same order.
  std::vector<engine::RecordField> fields = {channel_name_};
  for (std::size_t i = from; i < events.size(); ++i) {
    const ConnectionEvent& e = events[i];
    fields.insert(fields.end(),
                  {static_cast<std::int64_t>(e.kind), static_cast<std::int64_t>(e.error_code),
                   std::int64_t{e.socket_error}, e.message, engine::ToString(e.frame)});
  }
  recording->Write(engine::RecordKind::NetEvents, std::move(fields));
}

void NetworkConnection::ReplayEvents(std::vector<ConnectionEvent>& events) {
  engine::Recording* recording = engine::Recording::Active();
  const engine::RecordEntry* entry =
      recording != nullptr ? recording->Peek(engine::RecordKind::NetEvents) : nullptr;
  // Another channel's, or none this frame.
  if (entry == nullptr || entry->fields.empty() ||
      entry->fields[0] != engine::RecordField(channel_name_)) {
    return;
  }
  try {
    engine::RecordFields f = recording->Fields(*entry);
    // Steps over the channel's name, which was compared above.
    f.Text();
    while (!f.AtEnd()) {
      ConnectionEvent event = EventOf(static_cast<ConnectionEvent::Kind>(f.Int()));
      event.error_code = static_cast<NetworkErrorCode>(f.Int());
      event.socket_error = static_cast<std::int32_t>(f.Int());
      event.message = f.Text();
      const std::string& frame = f.Text();
      // Packets and custom errors are made anew from their frame bytes by the helper; the other
      // kinds are complete in their fields.
      if (event.kind == ConnectionEvent::Kind::Packet ||
          event.kind == ConnectionEvent::Kind::CustomError) {
        ReplayFrame(frame, events);
      } else {
        if (event.kind == ConnectionEvent::Kind::Connected) family_ = AddressFamily::InterNetwork;
        events.push_back(std::move(event));
      }
    }
  } catch (const engine::RecordingError& e) {
    recording->Diverge(e.what());
    return;
  } catch (const std::exception& e) {
    recording->Diverge(fmt::format("channel '{}': the helper refused a recorded frame: {}",
                                   channel_name_, e.what()));
    return;
  }
  // The entry was only peeked at until now, so one for another channel stays in place for that
  // channel to take.
  recording->Consume();
}

// The helper cuts the recorded frame as it did on the receive thread.
void NetworkConnection::ReplayFrame(const std::string& frame,
                                    std::vector<ConnectionEvent>& events) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
  // A frame recorded for a refused header holds the header's bytes alone, and the minimum keeps
  // the spans within whatever was recorded.
  const std::size_t header_length = std::min(header_length_, frame.size());
  ByteStream header_source(std::span<const std::uint8_t>(bytes, header_length));
  std::any custom_error_data;
  std::unique_ptr<IPacketHeader> header =
      helper_->DeserializePacketHeader(header_source, custom_error_data);
  std::unique_ptr<Packet> packet;
  if (header != nullptr) {
    ByteStream body(
        std::span<const std::uint8_t>(bytes + header_length, frame.size() - header_length));
    packet = helper_->DeserializePacket(*header, body, custom_error_data);
    ReferencePool::Release(std::move(header));
  }
  if (packet != nullptr) {
    ConnectionEvent event = EventOf(ConnectionEvent::Kind::Packet);
    event.packet = std::move(packet);
    event.wire_bytes = static_cast<std::uint32_t>(frame.size());
    events.push_back(std::move(event));
  } else if (custom_error_data.has_value()) {
    ConnectionEvent event = EventOf(ConnectionEvent::Kind::CustomError);
    event.custom_error_data = std::move(custom_error_data);
    events.push_back(std::move(event));
  }
}

void NetworkConnection::TakeInbox(std::vector<ConnectionEvent>& events) {
  std::lock_guard lock(inbox_mutex_);
  if (events.empty()) {
    // The swap hands the caller's empty vector to the inbox, so both keep their capacity from
    // frame to frame.
    events.swap(inbox_);
  } else {
    events.insert(events.end(), std::make_move_iterator(inbox_.begin()),
                  std::make_move_iterator(inbox_.end()));
    inbox_.clear();
  }
  inbox_bytes_ = 0;
  if (reading_paused_) {
    reading_paused_ = false;
    // Posted rather than called, because the socket and the receive buffer belong to the network
    // thread. It runs there after the OnRead that paused has returned, so two reads never overlap.
    asio::post(io_, [this] { ResumeReading(); });
  }
}

std::size_t NetworkConnection::waiting_events() const {
  std::lock_guard lock(inbox_mutex_);
  return inbox_.size();
}

}  // namespace hearth::framework
