#pragma once
// A file descriptor that is closed on every way out of the file layer's functions.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zindral {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; the errno of a failure, else 0 (some file systems report late write errors here).
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result < 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_;
};

// After a read or write on fd failed: whether to call it again, as a blocking call would go on
// (interrupted, or a descriptor shared with a non-blocking owner that is ready for events now,
// POLLIN or POLLOUT). When not, errno says why.
inline bool CallAgain(int fd, short events) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd wait{fd, events, 0};
  return ::poll(&wait, 1, -1) >= 0 || errno == EINTR;
}

}  // namespace zindral
