#pragma once
// Named points in a save where a test acts (sends a signal, rewrites the
// file, limits its size) to see what the save does there. Only code sets
// the hook, never input of any kind; the programs never set it, and then a
// point costs one load of a pointer.

namespace kelvane {

enum class SavePoint {
  TemporaryWritten,    // replacing: the temporary file holds the new contents, nothing renamed yet
  SpaceReserved,       // in place: the space is reserved, the file unchanged
  OldContentsCopied,   // in place: the old contents copied behind and flushed, the new not yet written
  NewContentsWritten,  // in place: the new contents written and flushed, the file not yet cut
};

using SavePointHook = void (*)(SavePoint point);

// Sets the hook that every save calls at each point (nullptr: none).
void SetSavePointHook(SavePointHook hook);

// Calls the hook, when there is one.
void ReachSavePoint(SavePoint point);

}  // namespace kelvane
