// System pieces of the in-house run-time library: the platform identifier and the
// assertion exception (the stand-ins for the run-time library's Win32Platform and
// EAssertionFailed).
#pragma once

#include "RtlExport.h"

#include <stdexcept>
#include <string>

extern "C" {

// Platform identifiers as the run-time library reports them.
enum : int {
    VER_PLATFORM_WIN32s = 0,
    VER_PLATFORM_WIN32_WINDOWS = 1,
    VER_PLATFORM_WIN32_NT = 2,
};

// The platform the process runs on. This run-time library presents itself as the NT
// family (2) on every system, so code that asks follows the NT path. It is a plain
// variable so that tests can take the other path.
INHOUSE_RTL_API extern int Win32Platform;

} // extern "C"

// Raised by an assertion that does not hold. what() reads
// "Assertion failure (<source>, line <line>)".
class INHOUSE_RTL_API EAssertionFailed : public std::logic_error {
public:
    EAssertionFailed(std::string source, int line);
    ~EAssertionFailed() override;

    const std::string& source() const { return FSource; }
    int line() const { return FLine; }

private:
    std::string FSource;
    int FLine;
};
