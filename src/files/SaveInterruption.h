#pragma once
// SIGINT, SIGTERM and SIGHUP while a file is being saved: the program still
// ends by the signal, as it would without a save, but only once every file
// being saved is whole again (its old contents or its new ones) and no
// temporary file of the save is left.

namespace kelvane {

// Installs the handlers that make those signals wait for the saves in
// progress; a signal that comes while no save is in progress ends the
// program at once, as before. Each program calls it once at its start. A
// signal that is ignored (as under nohup) or already handled keeps its
// disposition.
void HoldEndingSignalsDuringSaves();

// Marks a save, or the making of its contents in temporary files, as in
// progress for its lifetime. The last one to end after an ending signal
// came ends the program by that signal.
class SaveInProgress {
 public:
  SaveInProgress();
  ~SaveInProgress();
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

  // Whether an ending signal came: a save stops where it can leave the old
  // file whole, and no new one starts.
  static bool Interrupted();
};

}  // namespace kelvane
