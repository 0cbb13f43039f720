// How well a computer player plays. Chosen per player on the command line.
#pragma once

namespace zorbicle {

enum class Skill { kEasy, kNormal, kHard };

}  // namespace zorbicle
