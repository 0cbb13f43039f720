#include "net/prediction.h"

namespace zorbicle::net {

Prediction::Happenings Prediction::HappeningsOf(const Match& match) {
  const TickLog& log = match.TheGame().Log();
  return {match.TheGame().State(), log.roundStarted, log.roundOver, log.turned, log.crashed};
}

bool Prediction::Ran(std::uint32_t tick, const Frame& frame, const Match& agreed) {
  const auto assumed = assumed_.find(tick);
  if (assumed == assumed_.end() || assumed->second != frame) wrong_ = true;
  assumed_.erase(assumed_.begin(), assumed_.upper_bound(tick));
  const auto told = told_.find(tick);
  const Happenings happened = HappeningsOf(agreed);
  const bool news = happened != (told == told_.end() ? Happenings{} : told->second);
  told_.erase(told_.begin(), told_.upper_bound(tick));
  return news;
}

Prediction::Change Prediction::Update(const Match& agreed, const Session& session,
                                      const TickShown& news) {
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
    const Happenings happened = HappeningsOf(*shown_);
    const auto told = told_.find(tick);
    if (happened != (told == told_.end() ? Happenings{} : told->second)) {
      told_[tick] = happened;
      if (news) news(*shown_);
    }
  }
  if (whole || ticks > 1) return Change::kWhole;
  return ticks == 1 ? Change::kOneTick : Change::kNone;
}

}  // namespace zorbicle::net
