#include "net/prediction.h"

namespace zorbicle::net {

void Prediction::Ran(std::uint32_t tick, const Frame& frame) {
  const auto assumed = assumed_.find(tick);
  if (assumed == assumed_.end() || assumed->second != frame) wrong_ = true;
  assumed_.erase(assumed_.begin(), assumed_.upper_bound(tick));
}

Prediction::Change Prediction::Update(const Match& agreed, const Session& session) {
  const std::uint32_t agreedTick = session.TicksRun();
  bool whole = false;
  if (!shown_ || wrong_ || shownTick_ < agreedTick) {
    // Whatever was shown past the agreed game goes; it is played again.
    if (shown_ && shownTick_ > agreedTick) ++replays_;
    shown_.reset();
    shown_.emplace(agreed);
    shownTick_ = agreedTick;
    assumed_.clear();
    wrong_ = false;
    whole = true;
  }
  int ticks = 0;
  for (; shownTick_ < session.LastOwnTick(); ++ticks) {
    const std::uint32_t tick = ++shownTick_;
    Frame frame = session.KnownFrame(tick);
    shown_->Tick(Merge(frame, shown_->Seats()));
    assumed_.emplace(tick, std::move(frame));
  }
  if (whole || ticks > 1) return Change::kWhole;
  return ticks == 1 ? Change::kOneTick : Change::kNone;
}

}  // namespace zorbicle::net
