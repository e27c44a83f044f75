// How the C library's heap hands freed memory back to the system.
//
// By default glibc maps every block of 128 KiB or more afresh and returns the free top of its
// heap once it passes a threshold that it moves by itself after large frees. Painting
// allocates and frees blocks of a megabyte and more every time (software OpenGL's vertex
// buffers, the figure's annotation image), so each paint faulted fresh zeroed pages in, more
// or fewer depending on what had been freed before: with every overlay on, a paint of the
// wind field took 53 ms after the arrows had been drawn alone and 20 ms otherwise, and the
// legend, axes and title 17 ms instead of 6. Fixed thresholds end the see-saw; a dataset's
// arrays are larger than the mapping threshold and still go straight back once freed.
#pragma once

namespace Orv {

// Blocks under 4 MiB are reused from the heap, and up to 32 MiB free at its top are kept for
// reuse. Call once at start-up.
void keepHeapTop();

}  // namespace Orv
