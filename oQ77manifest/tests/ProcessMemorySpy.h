// A spy on ReadProcessMemory and WriteProcessMemory for the tests of the visual-style
// library. The executable that links ProcessMemorySpy.cpp defines both functions itself,
// so its definitions take the place of the run-time library's for every module of the
// process (ELF symbol interposition; the host executable exports them): they count the
// calls, can make reads fail, and otherwise pass on to the run-time library's functions.
#pragma once

namespace ProcessMemorySpy {

extern int Reads;        // calls of ReadProcessMemory
extern int Writes;       // calls of WriteProcessMemory
extern bool FailReads;   // make every read fail (EFAULT) without touching memory

void Reset();

} // namespace ProcessMemorySpy
