#include "app/net_play.h"

#include <cstdio>
#include <random>

namespace zorbicle::app {

void EnetPacketLink::Deliver(net::Session& session) {
  for (platform::LinkEvent& event : link_->Poll()) {
    switch (event.kind) {
      case platform::LinkEvent::Kind::kReceived:
        session.Receive(event.peer, event.bytes);
        break;
      case platform::LinkEvent::Kind::kGone:
        session.PeerGone(event.peer);
        break;
      case platform::LinkEvent::Kind::kStray:
        session.StrayFrom(event.bytes);
        break;
    }
  }
}

void EnetPacketLink::Send(std::vector<net::Outgoing> packets) {
  for (const net::Outgoing& packet : packets) link_->Send(packet.peer, packet.bytes);
  link_->Flush();
}

void EnetPacketLink::Close() { link_->DisconnectAll(); }

std::unique_ptr<NetPlay> OpenNetPlay(const Options& options, const MatchSetup& setup,
                                     std::string& error) {
  auto play = std::make_unique<NetPlay>();
  if (options.hostPort) {
    // Room for more than the game takes: a fifth machine is told why not.
    auto link = platform::NetLink::Listen(*options.hostPort, 2 * net::kMaxMachines, error);
    if (link == nullptr) return nullptr;
    std::random_device device;
    const std::uint32_t code = device() % 1000000;
    char digits[kJoinCodeDigits + 1];
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(code));
    play->hosting = "hosting on " + platform::NetLink::ReachableAddress() + ":" +
                    std::to_string(link->Port()) + ", join code " + digits;
    play->session = net::Session::Host(code, setup);
    play->link = std::make_unique<EnetPacketLink>(std::move(link));
  } else {
    auto link = platform::NetLink::Connect(options.joinHost, options.joinPort, error);
    if (link == nullptr) return nullptr;
    play->session = net::Session::Join(options.joinCode);
    play->link = std::make_unique<EnetPacketLink>(std::move(link));
  }
  return play;
}

}  // namespace zorbicle::app
