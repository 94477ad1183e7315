/*
 * Computes pi from acos and four powers of 256, 1 up to 16777216, by repeated shifts.
 */
#include "host/shared_state.h"

#include <cmath>

namespace beatloom {

void SharedState::SetConstants() {
  pi = std::acos(-1.0);
  FillPowersOf256();
}

void SharedState::FillPowersOf256() {
  powersOf256[0] = 1;
  for (std::size_t k = 1; k < powersOf256.size(); ++k) powersOf256[k] = powersOf256[k - 1] << 8;
}

}  // namespace beatloom
