// The steering handler: key-downs become turn requests in the players' queues.
#include "engine/steering.h"

#include "engine/game.h"

namespace zorbicle {

std::optional<SteeringKey> FindSteeringKey(int keyCode) {
  for (const SteeringKey& key : kSteeringKeys) {
    if (key.KeyCode == keyCode) return key;
  }
  return std::nullopt;
}

int SteeringKeyCode(int player, Heading heading) {
  const char turn = static_cast<char>('0' + heading);
  for (const SteeringKey& key : kSteeringKeys) {
    if (key.Player == player && key.Turn == turn) return key.KeyCode;
  }
  SubscriptOutOfRange();
}

// Requests queue only while a round is playing, for any player in the table,
// in the game or not. Folding runs on every key-down, in every state and for
// any key, and only ever looks at the front of a queue.
void Game::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
  if (model_.State == GameState::Playing) {
    if (const auto key = FindSteeringKey(KeyCode))
      model_.Players(key->Player).KeyQueue += key->Turn;
  }
  for (int p = 1; p <= kMaxPlayers; ++p) {
    std::string& queue = model_.Players(p).KeyQueue;
    std::size_t repeats = 0;
    while (queue.size() - repeats > 1 && queue[repeats] == queue[repeats + 1]) ++repeats;
    queue.erase(0, repeats);
  }
}

}  // namespace zorbicle
