#include "platform/beep.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zorbicle::platform {

namespace {

constexpr int kRate = 44100;
constexpr double kPitch = 880.0;    // Hz
constexpr double kLength = 0.1;     // seconds
constexpr double kLoudness = 0.25;  // of full scale

SDL_AudioDeviceID device = 0;
bool tried = false;

std::vector<Sint16> Tone() {
  const int count = static_cast<int>(kRate * kLength);
  std::vector<Sint16> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A short fade at both ends keeps the tone from clicking.
    const double fade = std::min({1.0, i / 220.0, (count - i) / 220.0});
    const double wave = std::sin(2.0 * std::numbers::pi * kPitch * i / kRate);
    samples[static_cast<std::size_t>(i)] = static_cast<Sint16>(wave * fade * kLoudness * 32767.0);
  }
  return samples;
}

// SDL's own choice of driver. On a machine with no sound card only the sound
// servers are worth asking: the drivers that go to the card would only fill
// standard error with complaints.
bool StartAudio() {
  if (SDL_getenv("SDL_AUDIODRIVER") != nullptr) return SDL_AudioInit(nullptr) == 0;
  const bool soundCards = access("/dev/snd", F_OK) == 0;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string driver = SDL_GetAudioDriver(i);
    const bool server = driver == "pulseaudio" || driver == "pipewire";
    if (driver == "disk" || driver == "dummy" || (!soundCards && !server)) continue;
    if (SDL_AudioInit(driver.c_str()) == 0) return true;
  }
  return false;
}

bool OpenDevice() {
  if (tried) return device != 0;
  tried = true;
  if (!StartAudio()) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    SDL_AudioQuit();
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace

void Beep() {
  if (!OpenDevice()) return;
  static const std::vector<Sint16> tone = Tone();
  SDL_QueueAudio(device, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
}

void CloseBeep() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_AudioQuit();
  device = 0;
}

}  // namespace zorbicle::platform
