#pragma once
// Where unsaved work outlives a crash. Each window that has some keeps one
// copy of it in the recovery folder, in a slot of its own: a copy file and a
// lock file that the window holds locked (flock) while it lives. The kernel
// lets a lock go when its process ends, however it ends, so a copy whose
// lock can be taken belongs to a window that is gone, and only such a copy
// is offered to another window.
//
// The folder is the user's alone and its copies private files (PrivateFile.h):
// mode 0700 and 0600, no link followed, a copy renamed over the old one only
// when it is complete; the locks are opened without following links either.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

class RecoverySlot {
 public:
  // A new slot in `folder` (made when missing), its lock taken; null when
  // the folder cannot be used.
  static std::shared_ptr<RecoverySlot> Create(const std::string& folder);
  // The slot of a window that is gone and left a copy, the oldest copy
  // first, its lock now taken by the caller; null when there is none. Lock
  // files that no copy needs any longer are removed on the way.
  static std::shared_ptr<RecoverySlot> TakeOrphan(const std::string& folder);

  // Lets the lock go. The files stay: a window destroyed with unsaved work
  // leaves its copy, as a crash does.
  ~RecoverySlot();
  RecoverySlot(const RecoverySlot&) = delete;
  RecoverySlot& operator=(const RecoverySlot&) = delete;

  // The order of a copy about to be written, taken when its text is.
  std::uint64_t Ticket();
  // Replaces the copy with `bytes`, unless a newer copy was written or the
  // copy was removed after `ticket` was taken. From any thread; 0 or the errno.
  int Write(std::uint64_t ticket, std::string_view bytes);
  // The copy's bytes; nothing when there is none.
  std::optional<std::string> Read() const;
  // Removes the copy: the work is saved or discarded. A write whose ticket
  // was taken before never brings it back.
  void RemoveCopy();
  // Removes the copy and the lock file: the slot is done with.
  void Remove();

 private:
  RecoverySlot(std::string path, int folder, std::string id, int lock);

  std::string path_;  // the folder's name, for its private files
  int folder_;        // the folder, opened once, for the lock and for listing
  std::string id_;
  int lock_;
  std::mutex mutex_;
  std::uint64_t nextTicket_ = 1;
  std::uint64_t validFrom_ = 0;  // copies of an earlier ticket are not written
};

}  // namespace kelvane
