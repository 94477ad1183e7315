#pragma once

#include <functional>
#include <memory>

class QObject;

namespace beatloom {

// Wakes the thread that made it, through its event loop, from any other thread: the waking
// thread makes no call into the toolkit. Wakes that come before the loop turns may arrive as one.
class ThreadWake {
 public:
  // `woken` runs on the making thread's loop; `owner` outlives the wake.
  ThreadWake(QObject& owner, std::function<void()> woken);
  ~ThreadWake();
  ThreadWake(const ThreadWake&) = delete;
  ThreadWake& operator=(const ThreadWake&) = delete;

  // Callable from any thread while the wake lives.
  std::function<void()> Waker() const;

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace beatloom
