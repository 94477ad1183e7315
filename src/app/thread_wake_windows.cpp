#include "app/thread_wake.h"

#include <windows.h>

#include <system_error>

#include <QWinEventNotifier>

namespace beatloom {

// An event that resets itself once the loop has seen it set.
struct ThreadWake::Native {
  HANDLE event;
  QWinEventNotifier* notifier;
};

ThreadWake::ThreadWake(QObject& owner, std::function<void()> woken) {
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!event)
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "Cannot make the waveform view's progress event");
  native_ = std::make_unique<Native>(Native{event, new QWinEventNotifier(event, &owner)});
  QObject::connect(native_->notifier, &QWinEventNotifier::activated, &owner, [woken = std::move(woken)] { woken(); });
}

ThreadWake::~ThreadWake() {
  delete native_->notifier;
  ::CloseHandle(native_->event);
}

std::function<void()> ThreadWake::Waker() const {
  return [event = native_->event] { ::SetEvent(event); };
}

}  // namespace beatloom
