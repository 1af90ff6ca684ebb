#pragma once
// One connection of a network channel, run on an I/O thread of its own: resolves and connects
// within the connect timeout, reads the byte stream and cuts it into packets with the channel's
// helper, writes what the main thread queued, and enforces the frame deadline and the queue
// limits. What happens there waits in an inbox, in order, until the main thread takes it.
// Owns the socket, the thread, the receive buffer, the send queue and the inbox.
#include <any>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bytes.h"
#include "framework/net/connection_limits.h"
#include "framework/net/i_network_channel_helper.h"
#include "framework/net/network_types.h"

namespace hearth::framework {

// One thing the I/O thread reports to the main thread.
struct ConnectionEvent {
  enum class Kind { Connected, Packet, CustomError, Error, PeerClosed };
  Kind kind = Kind::Error;
  std::unique_ptr<Packet> packet;
  std::any custom_error_data;
  NetworkErrorCode error_code = NetworkErrorCode::Unknown;
  std::int32_t socket_error = 0;
  std::string message;
  // A packet's frame as it came off the wire: header and body bytes.
  std::uint32_t wire_bytes = 0;
  engine::Bytes frame;  // while recording: the bytes the packet or custom error was cut from
};

class NetworkConnection {
 public:
  enum class SendResult { Queued, QueueFull, SerializeFailed };

  NetworkConnection(std::string channel_name, std::shared_ptr<INetworkChannelHelper> helper,
                    ConnectionLimits limits);
  ~NetworkConnection();
  NetworkConnection(const NetworkConnection&) = delete;
  NetworkConnection& operator=(const NetworkConnection&) = delete;

  // Starts the I/O thread, which resolves `address` (only to `family` unless Unknown) and
  // connects. Called once.
  void Start(const std::string& address, std::uint16_t port, AddressFamily family);
  // Stops the I/O thread and closes the socket; what was not yet written is dropped.
  void Stop();

  // Main thread. Serializes the packet into the send queue; an exception of the helper
  // propagates and leaves the queue as it was. `frame_bytes`, when given, receives the size of
  // the frame a queued packet became.
  SendResult Send(Packet& packet, std::size_t* frame_bytes = nullptr);
  std::size_t send_queue_bytes() const;
  // Main thread. Appends every waiting event to `events` and lets a paused reader go on.
  void TakeEvents(std::vector<ConnectionEvent>& events);
  std::size_t waiting_events() const;
  // The family of the connected socket (Unknown before the connection).
  AddressFamily family() const { return family_.load(); }
  // True when the connection is answered from a replayed recording (no socket, no thread).
  bool replayed() const { return replayed_; }

 private:
  struct Failure {
    NetworkErrorCode code;
    std::int32_t socket_error;
    std::string message;
  };
  using Endpoints = asio::ip::tcp::resolver::results_type;

  // I/O thread: connecting.
  void Run();
  void BeginConnect(const std::string& address, std::uint16_t port, AddressFamily family);
  void OnResolved(const asio::error_code& error, const Endpoints& endpoints, AddressFamily family,
                  const std::string& address);
  void OpenAndConnect(const asio::ip::tcp::endpoint& endpoint);
  void OnConnected(const asio::error_code& error);
  void OnConnectTimeout(const asio::error_code& error);
  // I/O thread: reading.
  void ReadSome();
  void OnRead(const asio::error_code& error, std::size_t bytes);
  void OnReadFailed(const asio::error_code& error);
  void PrepareReadRoom();
  std::optional<Failure> CutFrames(std::vector<ConnectionEvent>& batch, std::size_t& batch_bytes);
  std::optional<Failure> CutOneFrame(std::vector<ConnectionEvent>& batch, std::size_t& batch_bytes,
                                     bool& cut);
  std::optional<Failure> CheckLength(std::int32_t length) const;
  bool FramePending() const { return begin_ != end_ || header_ != nullptr; }
  void WatchFrameDeadline();
  void OnFrameDeadline(const asio::error_code& error, std::uint64_t frame);
  void ResumeReading();
  // I/O thread: writing.
  void Flush();
  void OnWritten(const asio::error_code& error);
  // I/O thread: ending.
  void Fail(Failure failure);
  void EndWith(ConnectionEvent event);
  void CloseSocket();
  // Appends to the inbox; true when the inbox is now full and reading must pause.
  bool Post(std::vector<ConnectionEvent>& batch, std::size_t batch_bytes);
  void PostOne(ConnectionEvent event);
  // Main thread, with a recording active: what TakeEvents handed over is recorded, or in a
  // replay comes from the recording, its frames cut again by the helper.
  void RecordEvents(const std::vector<ConnectionEvent>& events, std::size_t from);
  void ReplayEvents(std::vector<ConnectionEvent>& events);
  void ReplayFrame(const std::string& frame, std::vector<ConnectionEvent>& events);
  void TakeInbox(std::vector<ConnectionEvent>& events);

  const std::string channel_name_;
  const std::shared_ptr<INetworkChannelHelper> helper_;
  const ConnectionLimits limits_;
  std::size_t header_length_ = 0;

  asio::io_context io_;
  // Keeps the thread serving while nothing is pending (reading paused, nothing to write).
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::ip::tcp::socket socket_;
  asio::ip::tcp::resolver resolver_;
  asio::steady_timer connect_timer_;
  asio::steady_timer frame_timer_;
  std::thread thread_;
  std::string address_;
  std::uint16_t port_ = 0;
  AddressFamily requested_family_ = AddressFamily::Unknown;
  std::atomic<AddressFamily> family_{AddressFamily::Unknown};
  // Set by Start from the active recording.
  bool recorded_ = false;
  bool replayed_ = false;

  // I/O thread only.
  bool connected_ = false;
  bool ended_ = false;
  bool writing_ = false;
  engine::Bytes receive_;
  std::size_t begin_ = 0;  // unread bytes are [begin_, end_)
  std::size_t end_ = 0;
  std::unique_ptr<IPacketHeader> header_;  // of the frame being read, once its header is in
  engine::Bytes header_bytes_;             // its bytes, while recording
  std::size_t body_length_ = 0;
  std::uint64_t frames_cut_ = 0;
  std::optional<std::uint64_t> deadline_frame_;  // the frame the deadline timer watches
  engine::Bytes writing_bytes_;

  // Shared with the main thread.
  mutable std::mutex send_mutex_;
  engine::Bytes send_queue_;
  std::size_t writing_size_ = 0;
  bool flush_posted_ = false;

  mutable std::mutex inbox_mutex_;
  std::vector<ConnectionEvent> inbox_;
  // The frames one read cut, before they go to the inbox; kept so its capacity is reused.
  std::vector<ConnectionEvent> batch_;
  std::size_t inbox_bytes_ = 0;
  bool reading_paused_ = false;
};

}  // namespace hearth::framework
