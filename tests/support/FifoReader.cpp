/*
 * Holds both ends of a FIFO in the test's process and drains it on a thread, so writers need not
 * wait for the test to read.
 */
#include "FifoReader.h"

#include <fcntl.h>
#include <unistd.h>

namespace kelvane::testing {

FifoReader::FifoReader(const std::string& path) {
  // Non-blocking, or this open would wait for a writer; the blocking open of keeper_ then finds
  // its reader.
  reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  keeper_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ::fcntl(reader_, F_SETFL, ::fcntl(reader_, F_GETFL) & ~O_NONBLOCK);
  drain_ = std::thread([this] {
    char buffer[4096];
    for (ssize_t count; (count = ::read(reader_, buffer, sizeof buffer)) > 0;)
      received_.append(buffer, static_cast<std::size_t>(count));
  });
}

FifoReader::~FifoReader() {
  if (drain_.joinable()) Received();
}

std::string FifoReader::Received() {
  ::close(keeper_);
  // The thread ends only at end of file, so keeper_ has to be closed before this.
  drain_.join();
  ::close(reader_);
  return received_;
}

}  // namespace kelvane::testing
