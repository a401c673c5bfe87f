#include "engine/base/BackgroundThread.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

void MakeThisThreadBackground() {
#if defined(__linux__)
  // Linux keeps a nice value per thread: the thread's id as the "process" lowers this thread alone. A refusal
  // (a sandbox) leaves it as it was, which is only slower.
  constexpr int kNice = 10;
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kNice);
#endif
}

}  // namespace engine
