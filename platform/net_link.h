// The network under a networked game: datagrams to and from the other
// machines over ENet (UDP), unreliable and in order, with ENet's own
// connection keeping telling when a machine is gone. It knows bytes and peer
// numbers only; what the bytes mean is the game's business.
//
// Callers: the app, once per 50 ms tick: Poll() before the game's tick, Send()
// and Flush() after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorbicle::platform {

struct LinkEvent {
  // kStray: a datagram that is no part of any link (neither from a machine
  // linked nor a well-formed request to link), dropped unread; bytes then
  // says where it came from, "ADDRESS:PORT", told once per sender.
  enum class Kind { kReceived, kGone, kStray };
  Kind kind = Kind::kReceived;
  int peer = 0;
  std::string bytes;
};

class NetLink {
 public:
  // Opens the host's port to up to `peers` machines; null, with why in
  // error, when the port cannot be opened.
  static std::unique_ptr<NetLink> Listen(std::uint16_t port, int peers, std::string& error);
  // Starts connecting to a host by name or address; its peer number is 0.
  static std::unique_ptr<NetLink> Connect(const std::string& host, std::uint16_t port,
                                          std::string& error);
  ~NetLink();
  NetLink(const NetLink&) = delete;
  NetLink& operator=(const NetLink&) = delete;

  // What arrived and who went away since the last call; never waits.
  std::vector<LinkEvent> Poll();
  // Sends to a connected peer; dropped for a peer not (or no longer) there.
  void Send(int peer, std::string_view bytes);
  // Sends what was queued now.
  void Flush();
  // Sends what was queued, waits 150 ms for the others to take it, and
  // closes every link.
  void DisconnectAll();

  // The port listened on, and an address of this machine others can reach
  // (the first of its network interfaces that is not the loopback).
  std::uint16_t Port() const { return port_; }
  static std::string ReachableAddress();

  std::uint64_t BytesSent() const;

 private:
  struct State;
  explicit NetLink(std::unique_ptr<State> state, std::uint16_t port);
  std::unique_ptr<State> state_;
  std::uint16_t port_;
};

}  // namespace zorbicle::platform
