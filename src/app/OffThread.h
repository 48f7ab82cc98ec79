#pragma once
// Work too long for the window's thread, run on a thread of its own while
// the window's event loop goes on: the window paints and its timers run,
// but it takes no keyboard or mouse input until the work is done, so a
// command that runs it still ends when it returns, as if the work had run
// on the window's thread.

#include <functional>

namespace kelvane {

// Runs `work` off this thread and returns when it is done, rethrowing what
// it threw. Where no thread can be started (memory running short), `work`
// runs here.
void RunOffThread(const std::function<void()>& work);

// Lowers the calling thread's priority below the window's, once: work off
// the window's thread (and the threads it starts, which inherit this) gives
// way to it, so the window answers at once however much runs beside it.
void GiveWayToTheWindow();

}  // namespace kelvane
