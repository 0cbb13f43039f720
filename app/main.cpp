// Zorbicle: opens the window, loads the game into it and runs the 50 ms tick
// until the window is closed. With --replay FILE --transcript it opens no
// window: it tells the recorded game as text and exits.
#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/net_play.h"
#include "app/options.h"
#include "app/recording_file.h"
#include "app/settings.h"
#include "app/start_up.h"
#include "display/play_screen.h"
#include "engine/transcript.h"

namespace {

constexpr int kBadRecording = 2;

// The settings file under the command line: what the command line does not
// say, the file does.
zorbicle::MatchSetup Merge(zorbicle::app::Options& options,
                           const zorbicle::app::Settings& settings) {
  using namespace zorbicle;
  if (options.scale == 0) options.scale = settings.scale;
  options.fullscreen = options.fullscreen || settings.fullscreen;
  options.sound = options.sound || settings.sound;
  const bool computersGiven = std::any_of(options.computer.begin(), options.computer.end(),
                                          [](const auto& c) { return c.has_value(); });
  MatchSetup setup = app::SetupOf(options);
  for (std::size_t seat = 0; seat < setup.skills.size(); ++seat) {
    if (!options.skillGiven) setup.skills[seat] = settings.skill[seat];
    if (!computersGiven) {
      setup.computers[seat] = settings.computer[seat];
      if (settings.computer[seat]) setup.skills[seat] = *settings.computer[seat];
    }
  }
  return setup;
}

// What the network cost and how it went, once the game is over: the bytes
// sent each other machine a second (the transport's own included), the
// longest wait for another machine, the most ticks from a key to the screen
// and to its tick agreed by every machine.
void TellNetworkFigures(const zorbicle::net::Session& session, std::uint64_t bytesSent,
                        std::chrono::steady_clock::time_point since) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  // A joiner talks to the host alone; the host to every joiner.
  const int others = session.IsHost() ? std::max(1, session.Machines() - 1) : 1;
  const zorbicle::net::SessionStats& stats = session.Stats();
  std::cerr << "zorbicle: network: "
            << static_cast<long long>(bytesSent / others / std::max(seconds, 1.0))
            << " bytes/s to each other machine, " << session.TicksRun() << " ticks, longest stall "
            << stats.longestStall << " ticks, " << stats.stalls
            << " ticks stalled, own turns on screen within " << stats.longestOwnShown
            << " ticks, agreed by every machine within " << stats.longestDelay
            << " ticks, input delay " << session.InputDelay() << " ticks\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zorbicle;
  const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  std::cout << commandLine.out << std::flush;
  std::cerr << commandLine.err;
  if (!commandLine.run) return commandLine.status;
  app::Options options = *commandLine.run;

  try {
    app::StartExtras extras;
    if (!options.replay.empty()) {
      std::string error;
      extras.replay = app::ReadRecording(options.replay, error);
      if (!extras.replay) {
        std::cerr << "zorbicle: " << options.replay << ": " << error << '\n';
        return kBadRecording;
      }
      if (!extras.replay->complete) {
        std::cerr
            << "zorbicle: " << options.replay
            << ": the recording stops short (its game was cut off); played as far as it goes\n";
      }
      if (options.transcript) {
        TellRecording(*extras.replay, std::cout);
        return 0;
      }
    }

    // The settings file, for a game played (a replay plays as recorded).
    app::Settings settings;
    std::string settingsPath;
    bool settingsWritable = false;
    if (options.replay.empty()) {
      settingsPath = app::SettingsPath();
      std::string error;
      if (!settingsPath.empty()) settings = app::LoadSettings(settingsPath, error);
      if (!error.empty()) {
        std::cerr << "zorbicle: " << settingsPath << ": " << error
                  << " (the usual settings are used; the file is left as it is)\n";
      } else {
        settingsWritable = !settingsPath.empty();
      }
      extras.setup = Merge(options, settings);
      extras.keys = settings.keys;
      extras.pads = settings.pad;
    }
    const bool fullscreenAtStart = options.fullscreen;
    const bool soundAtStart = options.sound;
    std::array<bool, kMaxPlayers> seatToggled{};

    std::unique_ptr<app::Recorder> recorder;
    const auto startRecording = [&options, &recorder](const recording::Header& header) {
      std::string error;
      recorder = app::Recorder::Create(options.record, header, error);
      if (recorder == nullptr) std::cerr << "zorbicle: " << options.record << ": " << error << '\n';
      return recorder != nullptr;
    };
    const bool networked = options.hostPort || !options.joinHost.empty();
    if (!options.record.empty() && !networked) {
      if (!extras.setup) extras.setup = app::SetupOf(options);
      recording::Header header;
      header.programVersion = app::VersionLine();
      header.setup = *extras.setup;
      header.scale = options.scale;
      header.fullscreen = options.fullscreen;
      if (!startRecording(header)) return kBadRecording;
    }
    std::unique_ptr<app::NetPlay> net;
    std::chrono::steady_clock::time_point netOpened;
    if (networked) {
      std::string error;
      net = app::OpenNetPlay(options, extras.setup.value_or(app::SetupOf(options)), error);
      if (net == nullptr) {
        std::cerr << "zorbicle: " << error << '\n';
        return 1;
      }
      netOpened = std::chrono::steady_clock::now();
      if (options.hostPort) std::cout << "zorbicle: " << net->hosting << std::endl;
      extras.session = std::move(net->session);
      extras.link = net->link.get();
      extras.netHooks.hosting = net->hosting;
      extras.netHooks.told = [](const std::string& line) {
        std::cerr << "zorbicle: " << line << std::endl;
      };
      // Every machine's recording of one game is the same file: the host's
      // set-up, and neither machine's scale nor full screen.
      if (!options.record.empty()) {
        extras.netHooks.started = [startRecording](const MatchSetup& setup) {
          recording::Header header;
          header.programVersion = app::VersionLine();
          header.setup = setup;
          startRecording(header);
        };
      }
    }
    std::unique_ptr<Transcript> transcript;
    if (options.transcript) transcript = std::make_unique<Transcript>(std::cout);
    if (options.replay.empty()) {
      extras.listener = [&recorder, &transcript, &seatToggled](
                            const GameTick& people, const Match& match, const MatchReport& report) {
        for (const TickEvent& event : people.events) {
          if (const auto* toggle = std::get_if<SeatToggle>(&event))
            seatToggled[static_cast<std::size_t>(toggle->Player - 1)] = true;
        }
        if (recorder != nullptr) recorder->Add(people);
        if (transcript != nullptr) {
          transcript->Ticked(match, report);
          std::cout.flush();
        }
      };
    }

    std::string error;
    app::StartedGame game = app::StartGame(options, error, std::move(extras));
    if (game.form == nullptr) {
      std::cerr << "zorbicle: " << error << '\n';
      return 1;
    }
    app::RunGame(game, *game.desktop);

    // What the player changed with keys is kept for the next game.
    if (settingsWritable) {
      app::Settings kept = settings;
      if (game.session->TheWindow()->IsFullscreen() != fullscreenAtStart)
        kept.fullscreen = game.session->TheWindow()->IsFullscreen();
      if (game.form->SoundOn() != soundAtStart) kept.sound = game.form->SoundOn();
      if (const auto* play = dynamic_cast<const display::PlayScreen*>(game.screen.get())) {
        const ComputerSeats& seats = play->TheMatch().Seats();
        for (int p = 1; p <= kMaxPlayers; ++p) {
          const auto seat = static_cast<std::size_t>(p - 1);
          if (!seatToggled[seat]) continue;
          kept.computer[seat] =
              seats.IsComputer(p) ? std::optional(seats.SkillOf(p)) : std::nullopt;
          kept.skill[seat] = seats.SkillOf(p);
        }
      }
      std::string error;
      if (kept != settings && !app::SaveSettings(settingsPath, kept, error))
        std::cerr << "zorbicle: the settings were not kept: " << error << '\n';
    }
    if (net != nullptr) {
      auto& screen = static_cast<display::NetScreen&>(*game.screen);
      screen.Leave();
      net->link->Close();
      TellNetworkFigures(screen.Session(), net->link->Link().BytesSent(), netOpened);
    }
  } catch (const std::exception& e) {
    std::cerr << "zorbicle: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
