#include "files/InPlaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "files/SaveInterruption.h"
#include "files/SavePoints.h"
#include "files/SystemCalls.h"

namespace kelvane {

namespace {

struct Range {
  off_t start;
  off_t end;
  off_t Length() const { return end - start; }
};

// The parts of the first `length` bytes that hold data, in order. A file
// system that cannot tell holes from data has them all as one part.
std::vector<Range> DataRanges(int fd, off_t length) {
  std::vector<Range> ranges;
  for (off_t at = 0; at < length;) {
    const off_t start = ::lseek(fd, at, SEEK_DATA);
    if (start < 0 && errno == ENXIO) break;  // nothing but a hole follows
    const off_t end = start < 0 ? -1 : ::lseek(fd, start, SEEK_HOLE);
    if (end < 0) return {{0, length}};
    if (start >= length) break;
    ranges.push_back({start, std::min(end, length)});
    at = end;
  }
  return ranges;
}

// The holes between the data `ranges` in the first `length` bytes.
std::vector<Range> HolesBetween(const std::vector<Range>& ranges, off_t length) {
  std::vector<Range> holes;
  off_t at = 0;
  for (const Range& range : ranges) {
    if (range.start > at) holes.push_back({at, range.start});
    at = range.end;
  }
  if (at < length) holes.push_back({at, length});
  return holes;
}

// Reserves blocks for the range without changing the file's length or
// contents. A file system that cannot reserve is written without a
// reservation: the copy of the old contents still protects them.
int Reserve(int fd, off_t start, off_t length) {
  if (length <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, start, length) == 0) return 0;
  return errno == EOPNOTSUPP ? 0 : errno;
}

// Makes the range a hole again, giving its blocks back; where holes cannot
// be punched, writes zeros over it when `zeros` says the bytes must read as
// zeros again.
int MakeHole(int fd, const Range& hole, bool zeros) {
  if (::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, hole.start, hole.Length()) == 0) return 0;
  if (errno != EOPNOTSUPP || !zeros) return errno;
  const std::string zero(static_cast<std::size_t>(std::min<off_t>(hole.Length(), 1 << 16)), '\0');
  for (off_t at = hole.start; at < hole.end; at += static_cast<off_t>(zero.size())) {
    const auto length = static_cast<std::size_t>(std::min<off_t>(hole.end - at, static_cast<off_t>(zero.size())));
    if (const int error = WriteAllAt(fd, std::string_view(zero).substr(0, length), at)) return error;
  }
  return 0;
}

// Copies `length` bytes within the file from `from` to `to` (ranges apart).
int CopyWithin(int fd, off_t from, off_t to, off_t length, OnSignal onSignal) {
  std::vector<char> buffer(1 << 16);
  for (off_t done = 0; done < length;) {
    if (onSignal == OnSignal::Stop && SaveInProgress::Interrupted()) return EINTR;
    const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(length - done, static_cast<off_t>(buffer.size())));
    const ssize_t count = ::pread(fd, buffer.data(), wanted, from + done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? errno : EIO;  // the file shrank under us
    if (const int error = WriteAllAt(fd, {buffer.data(), static_cast<std::size_t>(count)}, to + done)) return error;
    done += count;
  }
  return 0;
}

int Flush(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int CutTo(int fd, off_t length) { return ::ftruncate(fd, length) == 0 ? 0 : errno; }

// What the file looked like when this save last changed it: a later
// difference is another program's doing. The clock that stamps files ticks
// in milliseconds, so a change within the same tick and without a change
// of size goes unseen.
struct Snapshot {
  off_t size = -1;
  timespec modified{};
};

Snapshot SnapshotOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return {};
  return {status.st_size, status.st_mtim};
}

bool ChangedSince(int fd, const Snapshot& snapshot) {
  const Snapshot now = SnapshotOf(fd);
  return now.size != snapshot.size || now.modified.tv_sec != snapshot.modified.tv_sec ||
         now.modified.tv_nsec != snapshot.modified.tv_nsec;
}

SaveOutcome Failed(int error) { return {SaveOutcome::Kind::Failed, error}; }

// One in-place save, step by step, with its ways back.
class InPlaceSave {
 public:
  InPlaceSave(int fd, bool readable, const struct stat& status, std::string_view bytes)
      : fd_(fd),
        bytes_(bytes),
        oldSize_(status.st_size),
        overlap_(std::min<off_t>(oldSize_, static_cast<off_t>(bytes.size()))),
        keptAt_(std::max<off_t>(oldSize_, static_cast<off_t>(bytes.size()))),
        readable_(readable) {
    const std::vector<Range> data = DataRanges(fd, overlap_);
    holes_ = HolesBetween(data, overlap_);
    if (readable) kept_ = data;
  }

  SaveOutcome Run() {
    int error = Reserve(fd_, 0, static_cast<off_t>(bytes_.size()));
    for (const Range& range : kept_)
      if (error == 0) error = Reserve(fd_, keptAt_ + range.start, range.Length());
    if (error != 0) return GiveBack(error);
    if (const auto changed = StepAfter(SavePoint::SpaceReserved)) return *changed;

    for (const Range& range : kept_)
      if (error == 0) error = CopyWithin(fd_, range.start, keptAt_ + range.start, range.Length(), OnSignal::Stop);
    // The copy as long as the bytes it keeps, also when they end in a hole.
    if (error == 0 && readable_ && overlap_ > 0) error = CutTo(fd_, keptAt_ + overlap_);
    if (error == 0) error = Flush(fd_);
    if (error != 0) return GiveBack(error);
    if (const auto changed = StepAfter(SavePoint::OldContentsCopied)) return *changed;
    // The last moment an ending signal can stop the save with the old contents whole.
    if (SaveInProgress::Interrupted()) return GiveBack(EINTR);
    const off_t copiedSize = SnapshotOf(fd_).size;

    error = WriteAllAt(fd_, bytes_, 0);
    if (error == 0) error = Flush(fd_);
    if (error == 0)
      if (const auto changed = StepAfter(SavePoint::NewContentsWritten)) return *changed;
    if (error == 0) error = CutTo(fd_, static_cast<off_t>(bytes_.size()));
    if (error != 0) return Restore(error, copiedSize);
    // Cut: the old contents are gone, the new ones whole.
    if (const int flushed = Flush(fd_)) return Failed(flushed);
    return {};
  }

 private:
  // Calls the test hook at `point`, then compares the file with what this
  // save left: another program's change is left as it is, only this save's
  // copy of the old contents taken off again where nothing else moved.
  std::optional<SaveOutcome> StepAfter(SavePoint point) {
    const Snapshot left = SnapshotOf(fd_);
    ReachSavePoint(point);
    if (!ChangedSince(fd_, left)) return std::nullopt;
    if (SnapshotOf(fd_).size == left.size && point != SavePoint::NewContentsWritten) CutTo(fd_, oldSize_);
    return SaveOutcome{SaveOutcome::Kind::ChangedMeanwhile};
  }

  // Before the new contents were written: the file cut back to its old
  // length, which gives back what was reserved or copied past it, and the
  // holes that the reservation filled punched again.
  SaveOutcome GiveBack(int error) {
    CutTo(fd_, oldSize_);
    for (const Range& hole : holes_) MakeHole(fd_, hole, false);
    return Failed(error);
  }

  // After part of the new contents was written: the old bytes copied back,
  // their holes made again, the file cut to its old length.
  SaveOutcome Restore(int error, off_t copiedSize) {
    if (!readable_) return Failed(error);  // nothing was kept to restore
    // With a copy the file keeps its length while the new contents go in.
    if (overlap_ > 0 && SnapshotOf(fd_).size != copiedSize) return {SaveOutcome::Kind::ChangedMeanwhile};
    int restored = 0;
    for (const Range& range : kept_)
      if (restored == 0) restored = CopyWithin(fd_, keptAt_ + range.start, range.start, range.Length(), OnSignal::Finish);
    for (const Range& hole : holes_)
      if (restored == 0) restored = MakeHole(fd_, hole, true);
    if (restored == 0) restored = CutTo(fd_, oldSize_);
    if (restored == 0) restored = Flush(fd_);
    if (restored == 0) return Failed(error);
    return {SaveOutcome::Kind::NotRestored, error, static_cast<std::uint64_t>(keptAt_),
            static_cast<std::uint64_t>(overlap_), static_cast<std::uint64_t>(oldSize_)};
  }

  int fd_;
  std::string_view bytes_;
  off_t oldSize_;
  off_t overlap_;  // the old bytes that the new ones cover, and so must be copied
  off_t keptAt_;   // where the copy of those bytes starts
  bool readable_;
  std::vector<Range> kept_;   // the data among those bytes, copied
  std::vector<Range> holes_;  // the holes among them, filled by the reservation
};

}  // namespace

int WriteDeviceInPlace(int fd, std::string_view bytes) {
  const int flags = ::fcntl(fd, F_GETFL);
  int error = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
  return error == 0 ? WriteAll(fd, bytes) : error;
}

SaveOutcome WriteRegularFileInPlace(int fd, bool readable, const struct stat& status, std::string_view bytes) {
  SaveOutcome outcome = InPlaceSave(fd, readable, status, bytes).Run();
  // A write by anyone but root clears the setuid and setgid bits; the owner
  // may set them again, as the file had them.
  struct stat after {};
  if (outcome.Saved() && ::fstat(fd, &after) == 0 && after.st_mode != status.st_mode)
    ::fchmod(fd, status.st_mode & 07777);
  return outcome;
}

}  // namespace kelvane
