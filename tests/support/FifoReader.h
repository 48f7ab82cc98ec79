#pragma once
// The reading end of a FIFO, drained on a thread of its own from before a
// save opens the FIFO until the test asks what came through.

#include <string>
#include <thread>

namespace kelvane::testing {

class FifoReader {
 public:
  explicit FifoReader(const std::string& path);
  ~FifoReader();
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Everything written, once the writers have closed.
  std::string Received();

 private:
  int reader_;
  int keeper_;  // a writer of our own, so the reader meets no end before the save opens the FIFO
  std::thread drain_;
  std::string received_;
};

}  // namespace kelvane::testing
