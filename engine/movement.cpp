// The play of a round: one queued turn per player, one cell per live head,
// then every head tested against the edge and the taken cells.
#include "engine/game.h"

namespace zorbicle {

namespace {

bool IsReversal(char turn, std::int16_t direction) {
  switch (turn) {
    case '1':
      return direction == kDown;
    case '2':
      return direction == kLeft;
    case '3':
      return direction == kUp;
    case '4':
      return direction == kRight;
    default:
      return true;  // queues only ever hold "1".."4"
  }
}

}  // namespace

// Dead players are steered too; their turns just lead nowhere. A reversal is
// refused but still costs the player this tick's turn.
void Game::ApplySteering(int p) {
  PlayerInfo& player = model_.Players(p);
  if (player.KeyQueue.empty()) return;
  const char turn = player.KeyQueue.front();
  if (!IsReversal(turn, player.Direction)) player.Direction = static_cast<std::int16_t>(turn - '0');
  player.KeyQueue.erase(0, 1);
}

// Every move pays 10 points, the fatal one and the round's first included.
void Game::MovePlayers(int p) {
  PlayerInfo& player = model_.Players(p);
  switch (player.Direction) {
    case kUp:
      --player.Y;
      break;
    case kRight:
      ++player.X;
      break;
    case kDown:
      ++player.Y;
      break;
    case kLeft:
      --player.X;
      break;
    default:
      break;
  }
  AddToScore(p, 10);
}

// Lower-numbered players are tested first and their cells written first, so
// two heads entering one empty cell leave the lower number alive.
void Game::ResolveCollisions(int p) {
  PlayerInfo& player = model_.Players(p);
  if (!ArenaGrid::Contains(player.X, player.Y)) {
    player.Dead = true;
    return;
  }
  if (model_.Arena(player.X, player.Y) != 0) player.Dead = true;
  SetArenaPoint(player.X, player.Y, static_cast<std::int16_t>(p));
  if (!player.Dead) RedrawArenaPoint(player.X, player.Y);
}

}  // namespace zorbicle
