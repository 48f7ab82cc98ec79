/*
 * Hands out slots whose copy and lock files share one id, each slot holding its lock through an
 * open descriptor. Create makes a lock file under a new id, while TakeOrphan lists the folder and
 * takes over the oldest copy whose lock is free; either way the slot owns its folder and lock
 * descriptors until it is destroyed. Tickets put writes and removals in order: the caller takes
 * one along with its text, and a lower bound kept under the mutex turns late writes away.
 */
#include "files/RecoveryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "files/PrivateFile.h"

namespace kelvane {

namespace {

constexpr std::string_view CopyEnding = ".copy";
constexpr std::string_view LockEnding = ".lock";
constexpr std::size_t IdLength = 16;

std::string NewId() {
  unsigned char random[IdLength / 2];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // No entropy to be had: the process and the time still make a name no other window has.
    const auto mixed = static_cast<std::uint64_t>(::getpid()) << 40 ^ static_cast<std::uint64_t>(::time(nullptr));
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(mixed >> (8 * i));
  }
  static const char digits[] = "0123456789abcdef";
  std::string id;
  // Two digits for each byte, the high half first: 0xa7 becomes "a7", so eight bytes fill the
  // sixteen characters that IdOf expects.
  for (unsigned char byte : random) id += {digits[byte >> 4], digits[byte & 15]};
  return id;
}

// The slot's id when `name` is one of its files with `ending`.
std::optional<std::string> IdOf(std::string_view name, std::string_view ending) {
  if (name.size() != IdLength + ending.size() || !name.ends_with(ending)) return std::nullopt;
  const std::string_view id = name.substr(0, IdLength);
  if (!std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
    return std::nullopt;
  return std::string(id);
}

// The lock file of slot `id`, opened (made when missing) and locked; -1 when another holds it.
int TakeLock(int folder, const std::string& id) {
  const int fd = ::openat(folder, (id + std::string(LockEnding)).c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // The lock belongs to this opening of the file, so a slot held elsewhere in the same process is
  // refused as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  ::close(fd);
  return -1;
}

}  // namespace

RecoverySlot::RecoverySlot(std::string path, int folder, std::string id, int lock)
    : path_(std::move(path)), folder_(folder), id_(std::move(id)), lock_(lock) {}

RecoverySlot::~RecoverySlot() {
  ::close(lock_);
  ::close(folder_);
}

std::shared_ptr<RecoverySlot> RecoverySlot::Create(const std::string& folder) {
  const int directory = OpenPrivateFolder(folder, true);
  if (directory < 0) return nullptr;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string id = NewId();
    const int lock = ::openat(directory, (id + std::string(LockEnding)).c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) continue;  // a name in use: another
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
      return std::shared_ptr<RecoverySlot>(new RecoverySlot(folder, directory, id, lock));
    ::close(lock);
  }
  ::close(directory);
  return nullptr;
}

std::shared_ptr<RecoverySlot> RecoverySlot::TakeOrphan(const std::string& folder) {
  const int directory = OpenPrivateFolder(folder, false);
  if (directory < 0) return nullptr;
  // closedir closes the descriptor that the listing was given, so it gets a duplicate and
  // `directory` stays open for the calls that follow.
  const int listing = ::dup(directory);
  DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
  if (!entries) {
    if (listing >= 0) ::close(listing);
    ::close(directory);
    return nullptr;
  }
  std::vector<std::pair<std::int64_t, std::string>> copies;  // by modification time
  std::vector<std::string> locks;
  while (const dirent* entry = ::readdir(entries)) {
    struct stat status {};
    if (auto id = IdOf(entry->d_name, CopyEnding)) {
      if (::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
        copies.emplace_back(static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                            *id);
    } else if (auto lockId = IdOf(entry->d_name, LockEnding)) {
      locks.push_back(*lockId);
    }
  }
  ::closedir(entries);
  std::sort(copies.begin(), copies.end());

  std::shared_ptr<RecoverySlot> orphan;
  for (const auto& [time, id] : copies) {
    // TakeLock makes a missing lock file, so a copy that lost its own can still be taken over.
    const int lock = TakeLock(directory, id);
    if (lock < 0) continue;  // its window lives
    orphan.reset(new RecoverySlot(folder, ::dup(directory), id, lock));
    break;
  }
  // A live window without a copy still holds its lock, so TakeLock fails and its file stays. Ids
  // with a copy are passed over, the one just taken among them.
  for (const std::string& id : locks) {
    const bool copied = std::any_of(copies.begin(), copies.end(), [&](const auto& copy) { return copy.second == id; });
    if (copied) continue;
    const int lock = TakeLock(directory, id);
    if (lock < 0) continue;
    ::unlinkat(directory, (id + std::string(LockEnding)).c_str(), 0);
    ::close(lock);
  }
  ::close(directory);
  return orphan;
}

std::uint64_t RecoverySlot::Ticket() {
  const std::lock_guard<std::mutex> guard(mutex_);
  return nextTicket_++;
}

int RecoverySlot::Write(std::uint64_t ticket, std::string_view bytes) {
  const std::lock_guard<std::mutex> guard(mutex_);
  // With tickets 1 and 2 taken, writing 2 first raises the bound to 2, and the late 1 then returns
  // 0 with nothing written. The bound rises before the write, so it holds even when the write
  // fails.
  if (ticket < validFrom_) return 0;
  validFrom_ = ticket;
  return WritePrivateFile(path_, id_ + std::string(CopyEnding), bytes);
}

// Needs no mutex: Write renames a complete file into place, so a read alongside it gets one whole
// copy.
std::optional<std::string> RecoverySlot::Read() const { return ReadPrivateFile(path_, id_ + std::string(CopyEnding)); }

void RecoverySlot::RemoveCopy() {
  const std::lock_guard<std::mutex> guard(mutex_);
  // After tickets 1 and 2 the next is 3, so both are now too old, while a ticket taken from here
  // on is written again.
  validFrom_ = nextTicket_;
  ::unlinkat(folder_, (id_ + std::string(CopyEnding)).c_str(), 0);
}

void RecoverySlot::Remove() {
  const std::lock_guard<std::mutex> guard(mutex_);
  // No later ticket gets past this bound either. The mutex makes the removal wait for a write
  // under way, whose rename would otherwise bring the copy back.
  validFrom_ = std::numeric_limits<std::uint64_t>::max();
  ::unlinkat(folder_, (id_ + std::string(CopyEnding)).c_str(), 0);
  ::unlinkat(folder_, (id_ + std::string(LockEnding)).c_str(), 0);
}

}  // namespace kelvane
