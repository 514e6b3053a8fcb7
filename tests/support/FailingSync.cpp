#include "FailingSync.h"

#include <QtGlobal>

#include <atomic>

#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

std::atomic<bool> failing{false};

} // namespace

#ifdef Q_OS_LINUX
// The executable's own definition stands in for the C library's: the program's code, linked into the executable,
// calls this one. Outside a FailingSync it syncs as the system's does.
extern "C" int fdatasync(int fd)
{
    if (failing) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fdatasync, fd));
}
#endif

FailingSync::FailingSync()
{
    failing = true;
}

FailingSync::~FailingSync()
{
    failing = false;
}

bool FailingSync::isAvailable()
{
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}
