#pragma once

// The end of a worker thread as ThreadSanitizer must see it. QThread::wait() orders all a
// worker did before whatever follows the wait, but through a wait inside Qt, and Qt is not
// built with the sanitizer: without these marks every teardown of a worker's objects after
// wait() would be reported as a race. In any other build they are nothing.

#if defined(__SANITIZE_THREAD__)
#define DZ_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DZ_THREAD_SANITIZER 1
#endif
#endif

#ifdef DZ_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace dz {

// At the very end of the worker's run().
inline void MarkWorkerEnd([[maybe_unused]] void* worker) {
#ifdef DZ_THREAD_SANITIZER
  __tsan_release(worker);
#endif
}

// Once wait() has returned on the ended worker.
inline void MarkWorkerJoined([[maybe_unused]] void* worker) {
#ifdef DZ_THREAD_SANITIZER
  __tsan_acquire(worker);
#endif
}

// A hand-off between threads through Qt's event queue: everything it carries is written
// before MarkHandedOver, and read after MarkTakenOver on the other thread.
inline void MarkHandedOver([[maybe_unused]] void* handOff) {
#ifdef DZ_THREAD_SANITIZER
  __tsan_release(handOff);
#endif
}

inline void MarkTakenOver([[maybe_unused]] void* handOff) {
#ifdef DZ_THREAD_SANITIZER
  __tsan_acquire(handOff);
#endif
}

} // namespace dz
