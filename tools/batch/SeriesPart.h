// render's --part K/N: the K-th of N shares of a series, so that a long series is drawn by
// many processes at once (a cluster's job array, GNU parallel) and merged afterwards. The
// shares are contiguous and as equal as possible (their lengths differ by one frame at most);
// a share's frames keep their numbers in the whole series, so shares written to one frame
// pattern together are the whole series' frames, which `orvanel-batch movie` assembles.
#pragma once

#include <string>

namespace Orv::Batch {

struct SeriesPart {
    int index = 1;  // K, from 1
    int count = 1;  // N
};

// Reads "K/N" and checks what is known before the dataset is read: whole numbers, N at least 1,
// K from 1 to N, a series (not one picture) going into numbered images (a share of a movie
// could not be merged). False and the reason in one line, naming the value and what is
// accepted.
bool parseSeriesPart(const std::string& text, bool series, const std::string& out,
                     SeriesPart& part, std::string& reason);

// The frames of the share in a series of `frames`: `count` frames from frame `first`. False
// and the reason when the series has fewer frames than shares.
bool framesOfPart(const SeriesPart& part, int frames, int& first, int& count,
                  std::string& reason);

}  // namespace Orv::Batch
