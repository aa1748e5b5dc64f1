/*
 * Copies bytes within the running process through the kernel instead of through pointers, so a bad
 * address comes back as an error and not as a signal. Reads try process_vm_readv first and fall
 * back to /proc/self/mem; writes go through /proc/self/mem directly. Both public functions zero
 * the caller's count, check the handle and buffer, transfer, and treat a short transfer as a
 * failure with errno set.
 */
#include "ProcessMemory.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

HANDLE const CurrentProcessHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Reads or writes /proc/self/mem at the address; returns the bytes transferred or -1.
ssize_t TransferProcSelfMem(bool write, void* address, void* buffer, std::size_t size)
{
    const int fd = ::open("/proc/self/mem", (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // In /proc/self/mem the file offset is the virtual address itself.
    const auto offset = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address));
    std::size_t done = 0;
    // One call may move fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is repeated; any other error, or a zero result, ends the loop with what was
    // moved so far.
    while (done < size) {
        const ssize_t n = write ? ::pwrite(fd, static_cast<const char*>(buffer) + done, size - done, offset + done)
                                : ::pread(fd, static_cast<char*>(buffer) + done, size - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // close may change errno, and the callers pass the transfer's errno on to their own caller.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    // A partial transfer is not an error here: 3 of 5 bytes returns 3, and the caller compares
    // that with the size.
    return done == 0 && size != 0 ? -1 : static_cast<ssize_t>(done);
}

} // namespace

HANDLE GetCurrentProcess()
{
    return CurrentProcessHandle;
}

int ReadProcessMemory(HANDLE process, const void* baseAddress, void* buffer, std::size_t size,
                      std::size_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (process != CurrentProcessHandle || buffer == nullptr) {
        errno = EINVAL;
        return 0;
    }
    struct iovec local { buffer, size };
    struct iovec remote { const_cast<void*>(baseAddress), size };
    ssize_t n = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
    // EFAULT is not among these errors, so an unreadable address fails at once without a second
    // attempt.
    if (n < 0 && (errno == ENOSYS || errno == EPERM)) {
        // The system call is not available (old kernel, seccomp filter): /proc/self/mem
        // reads without faulting as well.
        n = TransferProcSelfMem(false, const_cast<void*>(baseAddress), buffer, size);
    }
    if (n < 0)
        return 0;
    if (bytesRead)
        *bytesRead = static_cast<std::size_t>(n);
    // The count has been stored by now, so after a partial read the caller gets 0 as the result
    // but still learns how many bytes arrived.
    if (static_cast<std::size_t>(n) != size) {
        errno = EFAULT;
        return 0;
    }
    return 1;
}

int WriteProcessMemory(HANDLE process, void* baseAddress, const void* buffer, std::size_t size,
                       std::size_t* bytesWritten)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (process != CurrentProcessHandle || buffer == nullptr) {
        errno = EINVAL;
        return 0;
    }
    const ssize_t n = TransferProcSelfMem(true, baseAddress, const_cast<void*>(buffer), size);
    if (n < 0)
        return 0;
    if (bytesWritten)
        *bytesWritten = static_cast<std::size_t>(n);
    // Code may have been written: keep the instruction cache coherent where the processor
    // does not do it by itself (a no-op on x86).
    __builtin___clear_cache(static_cast<char*>(baseAddress), static_cast<char*>(baseAddress) + n);
    if (static_cast<std::size_t>(n) != size) {
        errno = EFAULT;
        return 0;
    }
    return 1;
}
