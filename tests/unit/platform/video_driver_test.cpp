// Which window system the game tries, and in which order, from the session's
// environment: Wayland's own first on a Wayland session, X11 (XWayland)
// behind it, and SDL_VIDEODRIVER alone when it is set.
#include "platform/video_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorbicle::platform {
namespace {

constexpr std::array<const char*, 3> kVariables = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"};

struct Session {
  const char* name;
  const char* videoDriver;  // null: unset
  const char* waylandDisplay;
  const char* display;
  std::vector<VideoDriver> expected;
};

void PrintTo(const Session& session, std::ostream* os) { *os << session.name; }

class VideoDriverTest : public testing::TestWithParam<Session> {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (const char* value = std::getenv(kVariables[i])) saved_[i] = value;
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) Set(kVariables[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  static std::optional<std::string> Value(const char* value) {
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }

 private:
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_P(VideoDriverTest, TriesTheSessionsWindowSystemsInOrder) {
  const Session& session = GetParam();
  Set("SDL_VIDEODRIVER", Value(session.videoDriver));
  Set("WAYLAND_DISPLAY", Value(session.waylandDisplay));
  Set("DISPLAY", Value(session.display));
  EXPECT_EQ(VideoDriversToTry(), session.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, VideoDriverTest,
    testing::Values(
        Session{"WaylandWithXWayland",
                nullptr,
                "wayland-0",
                ":0",
                {VideoDriver::kWayland, VideoDriver::kX11}},
        Session{"WaylandOnly", nullptr, "wayland-0", nullptr, {VideoDriver::kWayland}},
        Session{"X11Only", nullptr, nullptr, ":0", {VideoDriver::kX11}},
        Session{"NoSession", nullptr, nullptr, nullptr, {}},
        Session{"EmptyVariablesCountAsUnset", "", "", ":0", {VideoDriver::kX11}},
        Session{"ChosenX11OnWayland", "x11", "wayland-0", ":0", {VideoDriver::kX11}},
        Session{"ChosenWaylandWithoutOne", "wayland", nullptr, ":0", {VideoDriver::kWayland}},
        Session{"ChosenOtherDriver", "dummy", "wayland-0", ":0", {VideoDriver::kChosen}}),
    [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbicle::platform
