#include "platform/net_link.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>

namespace zorbicle::platform {

namespace {

constexpr std::size_t kChannels = 1;

// ENet is set up once per process and left up: hosts come and go in tests.
bool StartEnet(std::string& error) {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = enet_initialize() == 0; });
  if (!started) error = "the network library did not start";
  return started;
}

// A datagram from a machine this host has a link with (or is linking to),
// for ENet to read and judge.
bool FromALink(const ENetHost& host) {
  for (std::size_t i = 0; i < host.peerCount; ++i) {
    const ENetPeer& peer = host.peers[i];
    if (peer.state != ENET_PEER_STATE_DISCONNECTED &&
        peer.address.host == host.receivedAddress.host &&
        peer.address.port == host.receivedAddress.port) {
      return true;
    }
  }
  return false;
}

// The shape of ENet's request to link: a header that names no peer yet,
// then a whole connect command.
bool IsLinkRequest(const enet_uint8* data, std::size_t length) {
  if (length < 2) return false;
  const unsigned header = static_cast<unsigned>(data[0]) << 8 | data[1];
  if ((header & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID ||
      (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
    return false;
  }
  const std::size_t command = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
  return length >= command + sizeof(ENetProtocolConnect) &&
         (data[command] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

std::string AddressText(const ENetAddress& address) {
  char text[INET_ADDRSTRLEN] = "?";
  in_addr in{};
  in.s_addr = address.host;
  inet_ntop(AF_INET, &in, text, sizeof text);
  return std::string(text) + ":" + std::to_string(address.port);
}

// Senders of stray datagrams told so far, per host: a flood is told once
// per sender, and no more than this many senders at all.
constexpr std::size_t kStraySendersTold = 64;

}  // namespace

struct NetLink::State {
  ENetHost* host = nullptr;
  bool joiner = false;
  ENetPeer* server = nullptr;  // a joiner's host
  bool connected = false;
  std::map<int, ENetPeer*> peers;  // a host's joiners by number
  int nextPeer = 1;
  std::set<std::pair<enet_uint32, enet_uint16>> straySenders;
  std::vector<LinkEvent> strays;  // to hand out with the next poll

  // ENet hands every datagram here first; what is no part of a link is
  // dropped and told, the rest ENet reads as usual.
  static int Intercept(ENetHost* host, ENetEvent*) {
    if (FromALink(*host) || IsLinkRequest(host->receivedData, host->receivedDataLength)) return 0;
    State* state = Of(host);
    const auto sender = std::make_pair(host->receivedAddress.host, host->receivedAddress.port);
    if (state != nullptr && state->straySenders.size() < kStraySendersTold &&
        state->straySenders.insert(sender).second) {
      state->strays.push_back({LinkEvent::Kind::kStray, 0, AddressText(host->receivedAddress)});
    }
    return 1;
  }
  // The state of a host, for the interception, which is handed the host alone.
  static std::map<const ENetHost*, State*>& Registry() {
    static std::map<const ENetHost*, State*> registry;
    return registry;
  }
  static State* Of(const ENetHost* host) {
    const auto found = Registry().find(host);
    return found == Registry().end() ? nullptr : found->second;
  }
  void Watch() {
    Registry()[host] = this;
    host->intercept = &State::Intercept;
  }

  ~State() {
    if (host == nullptr) return;
    Registry().erase(host);
    enet_host_destroy(host);
  }

  ENetPeer* PeerOf(int peer) const {
    if (joiner) return connected && peer == 0 ? server : nullptr;
    const auto found = peers.find(peer);
    return found == peers.end() ? nullptr : found->second;
  }
};

NetLink::NetLink(std::unique_ptr<State> state, std::uint16_t port)
    : state_(std::move(state)), port_(port) {}
NetLink::~NetLink() = default;

std::unique_ptr<NetLink> NetLink::Listen(std::uint16_t port, int peers, std::string& error) {
  if (!StartEnet(error)) return nullptr;
  auto state = std::make_unique<State>();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  state->host = enet_host_create(&address, static_cast<std::size_t>(peers), kChannels, 0, 0);
  if (state->host == nullptr) {
    error = "cannot listen on port " + std::to_string(port) + " (in use?)";
    return nullptr;
  }
  state->Watch();
  const std::uint16_t opened = state->host->address.port;
  return std::unique_ptr<NetLink>(new NetLink(std::move(state), opened));
}

std::unique_ptr<NetLink> NetLink::Connect(const std::string& host, std::uint16_t port,
                                          std::string& error) {
  if (!StartEnet(error)) return nullptr;
  auto state = std::make_unique<State>();
  state->joiner = true;
  state->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (state->host == nullptr) {
    error = "cannot open a network port";
    return nullptr;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    error = "cannot find the host '" + host + "' (or it has no IPv4 address)";
    return nullptr;
  }
  address.port = port;
  state->Watch();
  state->server = enet_host_connect(state->host, &address, kChannels, 0);
  if (state->server == nullptr) {
    error = "cannot connect to " + host;
    return nullptr;
  }
  return std::unique_ptr<NetLink>(new NetLink(std::move(state), port));
}

std::vector<LinkEvent> NetLink::Poll() {
  std::vector<LinkEvent> events;
  ENetEvent event;
  const auto takeStrays = [&] {
    for (LinkEvent& stray : state_->strays) events.push_back(std::move(stray));
    state_->strays.clear();
  };
  while (enet_host_service(state_->host, &event, 0) > 0) {
    takeStrays();
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // The game sends little and repeats itself: ENet is not to drop
        // its packets to ease a link it thinks busy.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        event.peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
        if (state_->joiner) {
          state_->connected = true;
        } else {
          const int peer = state_->nextPeer++;
          state_->peers[peer] = event.peer;
          event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(peer));
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        const int peer = state_->joiner
                             ? 0
                             : static_cast<int>(reinterpret_cast<std::intptr_t>(event.peer->data));
        events.push_back({LinkEvent::Kind::kReceived, peer,
                          std::string(reinterpret_cast<const char*>(event.packet->data),
                                      event.packet->dataLength)});
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        int peer = 0;
        if (state_->joiner) {
          state_->connected = false;
        } else {
          peer = static_cast<int>(reinterpret_cast<std::intptr_t>(event.peer->data));
          state_->peers.erase(peer);
        }
        events.push_back({LinkEvent::Kind::kGone, peer, {}});
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  takeStrays();
  return events;
}

void NetLink::Send(int peer, std::string_view bytes) {
  ENetPeer* to = state_->PeerOf(peer);
  if (to == nullptr) return;
  // Unsequenced: the game puts its packets in order itself, and ENet would
  // hold back or drop those that overtake one another.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
  if (enet_peer_send(to, 0, packet) != 0) enet_packet_destroy(packet);
}

void NetLink::Flush() { enet_host_flush(state_->host); }

void NetLink::DisconnectAll() {
  enet_host_flush(state_->host);
  // A peer told of the disconnection drops what it has not handed on yet:
  // the last packets go first, and the others get a tick or two to take
  // them before the link closes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  ENetEvent event;
  while (std::chrono::steady_clock::now() < until) {
    if (enet_host_service(state_->host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
  }
  if (state_->joiner) {
    if (state_->server != nullptr) enet_peer_disconnect_now(state_->server, 0);
  } else {
    for (const auto& [number, peer] : state_->peers) enet_peer_disconnect_now(peer, 0);
  }
  enet_host_flush(state_->host);
}

std::uint64_t NetLink::BytesSent() const { return state_->host->totalSentData; }

std::string NetLink::ReachableAddress() {
  std::string found = "127.0.0.1";
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (ntohl(address->sin_addr.s_addr) >> 24 == 127) continue;
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
      found = text;
      break;
    }
  }
  freeifaddrs(list);
  return found;
}

}  // namespace zorbicle::platform
