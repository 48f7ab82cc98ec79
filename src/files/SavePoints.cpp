/*
 * Keeps one process-wide hook in an atomic pointer, loaded once per point so that check and call
 * agree.
 */
#include "files/SavePoints.h"

#include <atomic>

namespace kelvane {

namespace {
std::atomic<SavePointHook> hook{nullptr};
}  // namespace

void SetSavePointHook(SavePointHook newHook) { hook.store(newHook); }

void ReachSavePoint(SavePoint point) {
  if (const SavePointHook current = hook.load(std::memory_order_relaxed)) current(point);
}

}  // namespace kelvane
