/*
 * Defines the platform variable, initially NT, and an assertion exception that keeps its source
 * and line.
 */
#include "SysUtils.h"

int Win32Platform = VER_PLATFORM_WIN32_NT;

// The base class is initialised first, so the message copies source before FSource moves it away.
EAssertionFailed::EAssertionFailed(std::string source, int line)
    : std::logic_error("Assertion failure (" + source + ", line " + std::to_string(line) + ")")
    , FSource(std::move(source))
    , FLine(line)
{
}

EAssertionFailed::~EAssertionFailed() = default;
