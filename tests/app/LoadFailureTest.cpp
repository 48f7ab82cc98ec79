// Every failure of a load, however it was started, ends in one message that
// names the file and the reason, never a bare exception text, and never in a
// crash: a file name that is not UTF-8 is taken as its bytes, a web URL
// dropped on the window is refused, and what a file claims or a stream keeps
// sending never decides how much memory a load takes.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProgressBar>
#include <csignal>
#include <fstream>
#include <thread>

#include "WindowFixture.h"
#include "app/ByteText.h"

namespace kelvane {
namespace {

const QByteArray TwoFaults = "NS60E 30/40 N\nEW30N R30E R\n";

// Lowers this process's address-space limit to what it uses now and
// `headroom` bytes more for the scope; restored at its end.
class MemoryLimit {
 public:
  explicit MemoryLimit(std::size_t headroom) {
    ::getrlimit(RLIMIT_AS, &saved_);
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlimit limit{pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom, saved_.rlim_max};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ~MemoryLimit() { ::setrlimit(RLIMIT_AS, &saved_); }
  MemoryLimit(const MemoryLimit&) = delete;
  MemoryLimit& operator=(const MemoryLimit&) = delete;

 private:
  rlimit saved_{};
};

class LoadFailureTest : public WindowFixture {
 protected:
  void SetUp() override {
    window->LoadFile(WriteFile("previous.txt", TwoFaults));
    ASSERT_EQ(Panel(1), "Number of Fault = 2");
  }

  // One message, and the previous load still on screen.
  void ExpectRefusedWith(const QString& message) {
    EXPECT_EQ(dialogs->messages, QStringList({message}));
    dialogs->messages.clear();
    EXPECT_EQ(Panel(0), "previous.txt");
    EXPECT_EQ(Panel(1), "Number of Fault = 2");
    EXPECT_EQ(Shown(1, 2), "EW30N");
  }

  std::string Bytes(const QString& path) const { return BytesFromPath(path); }
};

TEST_F(LoadFailureTest, NamesThatAreNotUtf8AreTakenAsTheirBytes) {
  const std::string path = Bytes(folder.path()) + "/caf\xe9.txt";
  std::ofstream(path, std::ios::binary) << "NS60E 30/40 N\n";
  window->LoadFile(path);  // as main() passes the command line's name
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(Panel(0), QString::fromLatin1("caf\xe9.txt"));
  EXPECT_EQ(Panel(1), "Number of Fault = 1");
  ::unlink(path.c_str());  // the temporary folder cannot name it to remove it

  window->LoadFile(WriteFile("previous.txt", TwoFaults));
  window->LoadFile(Bytes(folder.path()) + "/r\xe9sum\xe9.txt");
  ExpectRefusedWith(QString::fromLatin1("Cannot open the file r\xe9sum\xe9.txt: No such file or directory"));
}

TEST_F(LoadFailureTest, DroppedUrlThatIsNotALocalFileIsRefusedByName) {
  for (const char* url : {"https://example.com/faults.txt", "ftp://example.com/data/site.txt"}) {
    SCOPED_TRACE(url);
    DropUrls({QUrl(url)});
    ExpectRefusedWith(QString("Cannot open the file %1: not a local file").arg(url));
  }
}

// Memory running short part way through a load started before the event
// loop (as the command line's is) is a refusal naming the file.
TEST_F(LoadFailureTest, MemoryRunningShortIsARefusalNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so it cannot run under a limit";
#endif
  const QString big = WriteFile("big.txt", QByteArray(30 << 20, 'x'));
  {
    const MemoryLimit limit(20 << 20);
    window->LoadFile(big);
  }
  EXPECT_EQ(dialogs->messages, QStringList({"Cannot open the file big.txt: Cannot allocate memory"}));
  EXPECT_EQ(window->Status()->ProgressBar()->value(), 0);
  // Where memory ran short decides whether the previous load is still there
  // or the document went back to its start-up state; either way the window
  // shows the document whole, never a half-built table.
  const FaultDocument& document = window->Document();
  EXPECT_EQ(Panel(0), TextFromBytes(document.LoadedFileName()));
  EXPECT_EQ(Panel(1), TextFromBytes(document.FaultCountText()));
  EXPECT_EQ(window->Model()->rowCount(), document.Grid().RowCount() - 1);
  EXPECT_TRUE(document.FaultCount() == 2 || (document.FaultCount() == 0 && document.Grid().RowCount() == 21));
  // Another program's file is read before its field book is loaded: the same refusal.
  const QString table = WriteFile("big.csv", "dip_direction,dip,trend,plunge,sense\n" + QByteArray(30 << 20, 'x'));
  dialogs->messages.clear();
  {
    const MemoryLimit limit(20 << 20);
    window->LoadFile(table);
  }
  EXPECT_EQ(dialogs->messages, QStringList({"Cannot open the file big.csv: Cannot allocate memory"}));
}

// Under a 256 MiB limit: a sparse terabyte file loads what comes before its
// hole; a FIFO that sends bytes without a line break forever is refused as
// too long once the input limit is read.
TEST_F(LoadFailureTest, HugeInputsUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so it cannot run under a limit";
#endif
  const QString sparse = WriteFile("sparse.txt", "NS60E 30/40 N\n");
  ASSERT_EQ(::truncate(Bytes(sparse).c_str(), off_t{1} << 40), 0);
  const QString pipe = folder.filePath("endless.txt");
  ASSERT_EQ(::mkfifo(Bytes(pipe).c_str(), 0644), 0);
  const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([path = Bytes(pipe)] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const std::string block(1 << 16, 'a');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  {
    const MemoryLimit limit(256 << 20);
    window->LoadFile(pipe);
    ExpectRefusedWith("The data file contains too many data.");
    window->LoadFile(sparse);
  }
  writer.join();
  std::signal(SIGPIPE, previousHandler);
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(Panel(0), "sparse.txt");
  EXPECT_EQ(Panel(1), "Number of Fault = 1");
}

}  // namespace
}  // namespace kelvane
