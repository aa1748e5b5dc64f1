/*
 * Exercises the process-memory functions on real addresses of the test process: the code of
 * UseThemes, a page that has been unmapped, and a read-only page. The tests check both the result
 * and the byte count, since callers may rely on either. Pages come from mmap so that their
 * protection is known exactly.
 */
#include "ProcessMemory.h"
#include "UxTheme.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(InhouseRtlProcessMemory, ReadsTheProcessOwnCodeBytes)
{
    const auto* code = reinterpret_cast<const unsigned char*>(&UseThemes);
    std::array<unsigned char, 5> bytes {};
    std::size_t read = 0;
    ASSERT_NE(ReadProcessMemory(GetCurrentProcess(), code, bytes.data(), bytes.size(), &read), 0);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(std::memcmp(bytes.data(), code, 5), 0);
}

TEST(InhouseRtlProcessMemory, AnUnreadableAddressFailsWithoutFaulting)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    void* page = ::mmap(nullptr, pageSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    ASSERT_EQ(::munmap(page, pageSize), 0);   // now surely unmapped

    std::array<unsigned char, 5> bytes {};
    // Starts at 99 so that the expected 0 can only come from the call, which clears the count
    // before it tries to read.
    std::size_t read = 99;
    EXPECT_EQ(ReadProcessMemory(GetCurrentProcess(), page, bytes.data(), bytes.size(), &read), 0);
    EXPECT_EQ(read, 0u);
    // Address null must fail in the same way, and a null count pointer is allowed.
    EXPECT_EQ(ReadProcessMemory(GetCurrentProcess(), nullptr, bytes.data(), bytes.size(), nullptr), 0);
}

TEST(InhouseRtlProcessMemory, WritesIntoAReadOnlyPage)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    void* page = ::mmap(nullptr, pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    std::memset(page, 0x90, 16);
    // The page is filled while still writable and then made read-only; from here on an ordinary
    // store into it would raise SIGSEGV.
    ASSERT_EQ(::mprotect(page, pageSize, PROT_READ), 0);

    const std::array<unsigned char, 5> jump { 0xE9, 0x01, 0x02, 0x03, 0x04 };
    std::size_t written = 0;
    EXPECT_NE(WriteProcessMemory(GetCurrentProcess(), page, jump.data(), jump.size(), &written), 0);
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(std::memcmp(page, jump.data(), 5), 0);
    // The byte just after the five written ones must keep its fill value, which shows that the
    // write did not run past its size.
    EXPECT_EQ(static_cast<unsigned char*>(page)[5], 0x90);
    ::munmap(page, pageSize);
}

TEST(InhouseRtlProcessMemory, OnlyTheCurrentProcessIsSupported)
{
    unsigned char byte = 0;
    HANDLE other = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(1234));
    // The address and buffer are valid here, so the foreign handle is the only reason for these
    // calls to fail.
    EXPECT_EQ(ReadProcessMemory(other, &byte, &byte, 1, nullptr), 0);
    EXPECT_EQ(WriteProcessMemory(other, &byte, &byte, 1, nullptr), 0);
    EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)));
}

} // namespace
