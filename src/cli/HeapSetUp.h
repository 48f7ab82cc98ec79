#pragma once
// How the converter's heap is set up before it loads a file.

namespace kelvane {

// The converter lives for some tens of milliseconds and touches up to about
// 15 MB of heap for the largest file. Taken 4 kB at a time, that memory cost
// more than the conversion itself on a virtual machine, one page fault each.
// So the heap is grown once, large blocks included, and offered to the
// kernel for transparent huge pages; where the system does not offer them on
// request, nothing else changes. Call it once, before the load.
void SetUpHeapForOneShortRun();

}  // namespace kelvane
