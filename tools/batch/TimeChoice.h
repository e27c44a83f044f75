// render's --time: one time index ("7"), or a series of steps "A:B" or "A:B:STEP" — A to B,
// both included, every STEP-th — that becomes a movie or numbered images.
#pragma once

#include <string>

namespace Orv::Batch {

struct TimeChoice {
    bool series = false;
    int index = 0;  // a single index
    int from = 0;   // a series
    int to = 0;
    int step = 1;
};

// False and the reason (one line, naming --time) for anything but whole numbers ≥ 0 in those
// forms, a STEP of 0 or a series that runs backwards.
bool parseTimeChoice(const std::string& text, TimeChoice& choice, std::string& reason);

}  // namespace Orv::Batch
