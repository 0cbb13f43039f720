// The alert sound: a short tone on the default audio device, opened on first
// use. Where no device opens, the beep is silent and nothing else changes.
#pragma once

namespace zorbicle::platform {

// Returns at once; the tone plays on its own.
void Beep();

// Closes the device, if one was opened. Called once at exit.
void CloseBeep();

}  // namespace zorbicle::platform
