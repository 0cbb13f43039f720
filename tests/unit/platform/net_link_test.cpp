// The network link on the loopback: datagrams that belong to no link are
// dropped and told once per sender; a machine that links is let through.
#include "platform/net_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zorbicle::platform {
namespace {

// A plain UDP socket on the loopback, as any program could send from.
class RawSender {
 public:
  RawSender() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<const sockaddr*>(&self), sizeof self);
    socklen_t length = sizeof self;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &length);
    port_ = ntohs(self.sin_port);
  }
  ~RawSender() { close(fd_); }
  RawSender(const RawSender&) = delete;
  RawSender& operator=(const RawSender&) = delete;

  void SendTo(std::uint16_t port, const std::string& bytes) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  std::uint16_t Port() const { return port_; }

 private:
  int fd_;
  std::uint16_t port_ = 0;
};

// Polls a while, gathering every event.
std::vector<LinkEvent> PollFor(NetLink& link, std::chrono::milliseconds span,
                               NetLink* other = nullptr) {
  std::vector<LinkEvent> events;
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    for (LinkEvent& event : link.Poll()) events.push_back(std::move(event));
    if (other != nullptr) other->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return events;
}

int CountOf(const std::vector<LinkEvent>& events, LinkEvent::Kind kind) {
  int n = 0;
  for (const LinkEvent& event : events) n += event.kind == kind ? 1 : 0;
  return n;
}

TEST(NetLinkTest, StrayDatagramsAreDroppedAndToldOncePerSender) {
  std::string error;
  auto host = NetLink::Listen(0, 4, error);
  ASSERT_NE(host, nullptr) << error;
  RawSender first, second;
  // Noise, a truncated link request, and a game packet sent without a link.
  for (const std::string& bytes : {std::string("hello"), std::string("\x0f\xff\x82", 3),
                                   std::string(40, '\0'), std::string(600, 'x')}) {
    first.SendTo(host->Port(), bytes);
  }
  second.SendTo(host->Port(), "again");
  const std::vector<LinkEvent> events = PollFor(*host, std::chrono::milliseconds(100));
  ASSERT_EQ(CountOf(events, LinkEvent::Kind::kStray), 2);
  EXPECT_EQ(events[0].bytes, "127.0.0.1:" + std::to_string(first.Port()));
  EXPECT_EQ(events[1].bytes, "127.0.0.1:" + std::to_string(second.Port()));
  EXPECT_EQ(CountOf(events, LinkEvent::Kind::kReceived), 0);
}

TEST(NetLinkTest, AMachineThatLinksIsLetThroughAndHeard) {
  std::string error;
  auto host = NetLink::Listen(0, 4, error);
  ASSERT_NE(host, nullptr) << error;
  auto joiner = NetLink::Connect("127.0.0.1", host->Port(), error);
  ASSERT_NE(joiner, nullptr) << error;
  PollFor(*host, std::chrono::milliseconds(200), joiner.get());
  joiner->Send(0, "part");
  joiner->Flush();
  const std::vector<LinkEvent> events =
      PollFor(*host, std::chrono::milliseconds(200), joiner.get());
  EXPECT_EQ(CountOf(events, LinkEvent::Kind::kStray), 0);
  ASSERT_EQ(CountOf(events, LinkEvent::Kind::kReceived), 1);
  EXPECT_EQ(events.back().bytes, "part");
}

}  // namespace
}  // namespace zorbicle::platform
