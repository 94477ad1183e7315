#include "app/thread_wake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <QSocketNotifier>

namespace beatloom {

// An event counter, which the loop watches as a descriptor.
struct ThreadWake::Native {
  int descriptor;
  QSocketNotifier* notifier;
};

ThreadWake::ThreadWake(QObject& owner, std::function<void()> woken) {
  const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (descriptor < 0)
    throw std::system_error(errno, std::generic_category(), "Cannot make the waveform view's progress descriptor");
  native_ = std::make_unique<Native>(Native{descriptor, new QSocketNotifier(descriptor, QSocketNotifier::Read, &owner)});
  QObject::connect(native_->notifier, &QSocketNotifier::activated, &owner, [descriptor, woken = std::move(woken)] {
    std::uint64_t count = 0;
    (void)!::read(descriptor, &count, sizeof count);
    woken();
  });
}

ThreadWake::~ThreadWake() {
  delete native_->notifier;
  ::close(native_->descriptor);
}

std::function<void()> ThreadWake::Waker() const {
  return [descriptor = native_->descriptor] {
    const std::uint64_t one = 1;
    (void)!::write(descriptor, &one, sizeof one);
  };
}

}  // namespace beatloom
