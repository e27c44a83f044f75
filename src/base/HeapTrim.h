// How the C library's heap hands freed memory back to the system.
//
// glibc starts by mapping every block of 128 KiB or more afresh and giving the free top of its
// heap back early, and raises both thresholds by itself after large frees, so how much memory
// is faulted in afresh depends on what was freed before. Painting allocates and frees blocks
// of a megabyte and more every time (software OpenGL's vertex buffers, the figure's annotation
// image), and fresh pages are dear here (each is zeroed, and a page fault in a virtual machine
// is slow): with every overlay on, a paint of the wind field took 53 ms after the arrows had
// been drawn alone and 20 ms otherwise, and the legend, axes and title 17 ms instead of 6.
// Pinning the thresholds where glibc's own adjustment ends (blocks up to 32 MiB from the heap,
// up to twice that kept free at its top) makes every paint cost the same; a large dataset's
// arrays are mapped and go straight back when freed, as before.
#pragma once

namespace Orv {

// Blocks under 32 MiB are reused from the heap, and up to 64 MiB free at its top are kept for
// reuse. Call once at start-up.
void keepHeapTop();

}  // namespace Orv
