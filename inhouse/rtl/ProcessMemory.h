// Reading and writing code bytes of the running process: the stand-ins for the kernel's
// GetCurrentProcess, ReadProcessMemory and WriteProcessMemory.
//
// ReadProcessMemory never faults: an address that cannot be read makes it fail
// (process_vm_readv, which reports EFAULT instead of raising SIGSEGV).
// WriteProcessMemory takes care of page protection: it writes through /proc/self/mem,
// which the kernel lets write into read-only (for example code) pages of the process.
// Both return non-zero on success (BOOL) and report the number of bytes transferred.
// Only the current process (the handle from GetCurrentProcess) is supported.
#pragma once

#include "RtlExport.h"

#include <cstddef>

extern "C" {

using HANDLE = void*;

// The pseudo handle of the current process, (HANDLE)-1 as on Windows.
INHOUSE_RTL_API HANDLE GetCurrentProcess();

INHOUSE_RTL_API int ReadProcessMemory(HANDLE process, const void* baseAddress, void* buffer,
                                      std::size_t size, std::size_t* bytesRead);

INHOUSE_RTL_API int WriteProcessMemory(HANDLE process, void* baseAddress, const void* buffer,
                                       std::size_t size, std::size_t* bytesWritten);

} // extern "C"
