// Applies a pass's GL state assignments and gives the replaced state back on reset.
#pragma once

#include "render/cg/EffectDescription.h"

#include <vector>

namespace Orv::Cg {

// Applies the assignments in order and returns what they replaced, as assignments that
// restore it when applied in turn (restoreStates does that, in reverse order).
std::vector<StateAssignment> applyStates(const std::vector<StateAssignment>& states);
void restoreStates(const std::vector<StateAssignment>& replaced);

}  // namespace Orv::Cg
