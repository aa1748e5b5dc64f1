// Test helper for the process tests: saves this computer's settings in a loop.
//
//   qor_settings_saver INI FIRST COUNT ITEMS [verify]
//
// Saves VersionData(v, ITEMS) for v = FIRST .. FIRST + COUNT - 1 into the section named by
// QOR_COMPUTER_NAME, writing "B v" to standard output before each save and "E v" after it. With
// "verify", each save is preceded by a load that must find the previous version of this section
// (another process's save must never have lost it); a mismatch is reported as "MISMATCH v got".
// Exit code 0 when every save and check succeeded.
#include "SettingsStore.h"
#include "SettingsTestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
void Say(const char* format, int a, int b = 0)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, format, a, b);
    // Unbuffered: the parent must see each line before the process may be killed.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, size_t(length));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s INI FIRST COUNT ITEMS [verify]\n", argv[0]);
        return 2;
    }
    const QString ini = QString::fromLocal8Bit(argv[1]);
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const int items = std::atoi(argv[4]);
    const bool verify = argc > 5 && std::strcmp(argv[5], "verify") == 0;

    TSettingsStore store(ini, GetLocalComputerName());
    int failures = 0;
    store.SetWarningSink([&](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    for (int version = first; version < first + count; ++version) {
        if (verify && version > first) {
            const int found = store.Load().settings.iFontSize - 1000;
            if (found != version - 1) {
                Say("MISMATCH %d %d\n", version, found);
                ++failures;
            }
        }
        Say("B %d\n", version);
        if (!store.Save(SettingsTestUtil::VersionData(version, items))) {
            ++failures;
            continue;
        }
        Say("E %d\n", version);
    }
    return failures == 0 ? 0 : 1;
}
