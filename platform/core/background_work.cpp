#include "platform/core/background_work.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "platform/core/machine_clock.h"

namespace platform {

namespace {

std::thread worker;
std::atomic<bool> running{false};

}  // namespace

void StartBackgroundWork(std::function<void()> work) {
  FinishBackgroundWork();
  if (detail::CurrentClockKind() == detail::ClockKind::Virtual) {
    work();
    return;
  }
  // The thread starts with every signal blocked, so a stop signal always
  // interrupts the program's own waits.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  running.store(true, std::memory_order_release);
  worker = std::thread([job = std::move(work)] {
    job();
    running.store(false, std::memory_order_release);
  });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool BackgroundWorkRunning() { return running.load(std::memory_order_acquire); }

void FinishBackgroundWork() {
  if (worker.joinable()) worker.join();
}

}  // namespace platform
