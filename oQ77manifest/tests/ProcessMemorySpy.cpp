/*
 * Both functions count the call before anything else, so a forced failure is counted too. They
 * then forward to the next definition in the dynamic linker's search order, looked up once at the
 * first forwarded call and kept in a static. Only reads have a failure switch.
 */
#include "ProcessMemorySpy.h"

#include "ProcessMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace ProcessMemorySpy {

int Reads = 0;
int Writes = 0;
bool FailReads = false;

void Reset()
{
    Reads = 0;
    Writes = 0;
    FailReads = false;
}

} // namespace ProcessMemorySpy

namespace {

template <typename Proc>
Proc NextDefinition(const char* name)
{
    // RTLD_NEXT starts the search after the object holding this code. A default search could
    // return the spy's own function, which would then call itself without end.
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "ProcessMemorySpy: no next definition of %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Proc>(symbol);
}

using TReadProc = int (*)(HANDLE, const void*, void*, std::size_t, std::size_t*);
using TWriteProc = int (*)(HANDLE, void*, const void*, std::size_t, std::size_t*);

} // namespace

extern "C" int ReadProcessMemory(HANDLE process, const void* baseAddress, void* buffer, std::size_t size,
                                 std::size_t* bytesRead)
{
    ++ProcessMemorySpy::Reads;
    if (ProcessMemorySpy::FailReads) {
        // The count is optional for the caller, hence the null test.
        if (bytesRead)
            *bytesRead = 0;
        errno = EFAULT;
        return 0;
    }
    static const TReadProc next = NextDefinition<TReadProc>("ReadProcessMemory");
    return next(process, baseAddress, buffer, size, bytesRead);
}

extern "C" int WriteProcessMemory(HANDLE process, void* baseAddress, const void* buffer, std::size_t size,
                                  std::size_t* bytesWritten)
{
    ++ProcessMemorySpy::Writes;
    static const TWriteProc next = NextDefinition<TWriteProc>("WriteProcessMemory");
    return next(process, baseAddress, buffer, size, bytesWritten);
}
