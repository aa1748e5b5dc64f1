// The settings file: defaults, round trip, other sections untouched, failures.
#include "IniDocument.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SettingsTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace SettingsTestUtil;

namespace {

// Runs TSettingsStore against real files in a temporary folder and compares both the loaded record
// and the exact bytes on disk. A typical test writes a starting file, saves through one store and
// loads through a new one, so the result has to come from the file and not from an object's
// memory. The failure tests save twice through one store and count its warnings; they provoke
// errors with folder modes, a file size limit, a held lock or a child process under another user.
// Process-wide state they change, such as limits and signal handlers, is put back before the
// results are checked.
const QString kPC = QStringLiteral("PC-A");

// Google Test builds a new fixture for each test, so each starts in an empty folder of its own.
// Store() makes a new store object on every call: keep one in a variable when a test depends on
// what a store remembers between calls, such as the data it loaded or a warning it already gave.
class SettingsStoreTest : public ::testing::Test
{
protected:
    QString IniPath() const { return FDir.filePath(QStringLiteral("QOR.ini")); }
    TSettingsStore Store(const QString& section = kPC) const { return TSettingsStore(IniPath(), section); }
    // Hidden and system entries are included so that a leftover temporary file shows up even if
    // its name starts with a dot. Folders are not listed, and the names come sorted, which lets
    // tests compare the whole list.
    QStringList FolderEntries() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir FDir;
};

TEST_F(SettingsStoreTest, DefaultsWithNoFile)
{
    EXPECT_EQ(Store().Load(), TSettingsData());
    for (TMRUList list : kAllMRULists)
        EXPECT_TRUE(MRUString(Store().Load().mru, list).isEmpty());
    // A folder that does not exist is no error either.
    EXPECT_EQ(TSettingsStore(FDir.filePath(QStringLiteral("missing/QOR.ini")), kPC).Load(), TSettingsData());
}

// The values in the other section differ from the defaults (20 against 8, 1 against 0), so a load
// that read the wrong section would not compare equal.
TEST_F(SettingsStoreTest, DefaultsWhenTheSectionIsMissing)
{
    WriteBytes(IniPath(), "[OTHER]\nFontSize=20\nFocusRect=1\n");
    EXPECT_EQ(Store().Load(), TSettingsData());
}

// Compares whole files, so the spelling of the keys, their order, the default values and the LF
// line ends of a new file are all fixed here. A new settings field also needs its line in
// DefaultSectionLines.
TEST_F(SettingsStoreTest, FirstSaveWritesEveryKeyInOrder)
{
    TSettingsStore store = Store();
    ASSERT_TRUE(store.Save(TSettingsData()));
    EXPECT_EQ(ReadBytes(IniPath()), SectionText("PC-A"));
    EXPECT_TRUE(store.LastError().isEmpty());
    // The temporary file is gone; only the file and its lock file remain.
    EXPECT_EQ(FolderEntries(), QStringList({"QOR.ini", "QOR.ini.lock"}));
}

struct TRoundTripRow {
    const char* name;
    std::function<void(TSettingsData&)> change;
    QByteArray expectedLine; // the line the save must write ("" to skip)
};

// Each row changes the default record, saves it and checks three things: a new store loads an
// equal record, the file holds the expected line, and saving the loaded record again changes no
// byte. The last check catches quoting that grows: a font name with blanks around it is written in
// quotes, loaded without them, and must get exactly one pair again.
TEST_F(SettingsStoreTest, RoundTrip)
{
    const TRoundTripRow rows[] = {
        {"text with a semicolon", [](TSettingsData& d) { d.settings.sDefaultApplicationForNewValue = "a;b"; },
         "DefaultApplicationForNewValue=a;b"},
        {"text with a comma", [](TSettingsData& d) { d.settings.sDefaultApplicationForNewDefinition = "a,b"; },
         "DefaultApplicationForNewDefinition=a,b"},
        {"text with backslashes", [](TSettingsData& d) { d.settings.sFontName = "C:\\Fonts\\x\\"; },
         "FontName=C:\\Fonts\\x\\"},
        {"Slovenian letters", [](TSettingsData& d) { d.settings.sFontName = QStringLiteral("Čžš ĆĐ ćđ"); },
         "FontName=\xC4\x8C\xC5\xBE\xC5\xA1 \xC4\x86\xC4\x90 \xC4\x87\xC4\x91"},
        {"empty text", [](TSettingsData& d) { d.settings.sFontName.clear(); }, "FontName="},
        {"text with blanks around it", [](TSettingsData& d) { d.settings.sFontName = "  Tahoma "; },
         "FontName=\"  Tahoma \""},
        {"text in quotes", [](TSettingsData& d) { d.settings.sFontName = "\"Tahoma\""; },
         "FontName=\"\"Tahoma\"\""},
        {"Boolean on", [](TSettingsData& d) { d.settings.bShowDeletedValues = true; }, "ShowDeletedValues=1"},
        {"Boolean off", [](TSettingsData& d) { d.settings.bParamList_TitleGradientOnSortColumn = false; },
         "ParamList_SortGradientOnColumnTitle=0"},
        {"colour", [](TSettingsData& d) { d.settings.clParamList_TitleGradient_EndColor = 255; },
         "clParamList_TitleGradient_EndColor=255"},
        {"system colour (negative)", [](TSettingsData& d) { d.settings.clDeletedValuesColor = -16777211; },
         "clDeletedValuesColor=-16777211"},
        {"integer out of the dialog's range", [](TSettingsData& d) { d.settings.iParamList_memoValuePreview_VisibleLines = 9; },
         "ParamList_memoValuePreview_VisibleLines=9"},
        {"MRU list", [](TSettingsData& d) { MRUString(d.mru, TMRUList::Atribut) = "abc;ABC;x y"; },
         "mruAtribut=abc;ABC;x y"},
        {"MRU list with blanks around pieces (kept as text by the store)",
         [](TSettingsData& d) { MRUString(d.mru, TMRUList::Enota) = " a ; ;b "; }, "mruEnota=\" a ; ;b \""},
        {"MRU with Slovenian letters and backslashes",
         [](TSettingsData& d) { MRUString(d.mru, TMRUList::Postaja) = QStringLiteral("ČAS\\1;pot\\x"); },
         "mruPostaja=\xC4\x8C" "AS\\1;pot\\x"},
        {"all five MRU lists", [](TSettingsData& d) {
             // The number of the list goes into its text, so two lists stored under each other's
             // keys would be noticed. KratekOpis has the value 2, hence the expected "2;z".
             for (TMRUList list : kAllMRULists)
                 MRUString(d.mru, list) = QStringLiteral("%1;z").arg(int(list));
         }, "mruKratekOpis=2;z"},
        {"every field changed", [](TSettingsData& d) {
             for (const TSettingsField& field : SettingsFields())
                 SettingsFieldFromText(d.settings, field,
                                       field.kind == TSettingsFieldKind::Text ? QStringLiteral("t") : QStringLiteral("0"));
             // The loop gives every field that is not text a 0, which a Boolean that is off by
             // default already has. Turning this one on puts a 1 into the record too.
             d.settings.bParamList_noTabStop_Filters = true;
         }, "ParamList_noTabStop_Filters=1"},
    };
    for (const TRoundTripRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the save would go into the previous row's file, and values from that row
        // could affect the result.
        QFile::remove(IniPath());
        TSettingsData data;
        row.change(data);
        TSettingsStore store = Store();
        ASSERT_TRUE(store.Save(data));
        EXPECT_EQ(Store().Load(), data);
        if (!row.expectedLine.isEmpty()) {
            // Compares whole lines instead of searching for a substring: "ShowDeletedValues=10"
            // would contain "ShowDeletedValues=1" but is not equal to it.
            EXPECT_TRUE(ReadBytes(IniPath()).split('\n').contains(row.expectedLine))
                << ReadBytes(IniPath()).toStdString();
        }
        // A second save of the loaded data leaves the same file.
        const QByteArray first = ReadBytes(IniPath());
        ASSERT_TRUE(store.Save(Store().Load()));
        EXPECT_EQ(ReadBytes(IniPath()), first);
    }
}

struct THandEditedRow {
    const char* name;
    QByteArray line;
    std::function<bool(const TSettingsData&)> check;
};

// Each line stands alone in the section, so the other fields load as defaults. A Boolean is read
// as an integer: 2 is true, while a word is not a number and leaves the default. That is why "no"
// is tried on WordWrap, which is on by default: the result stays true, where reading the word as
// off would give false. Numbers are not forced into the dialog's range, and $0000FF is read as
// hexadecimal, giving 255.
TEST_F(SettingsStoreTest, HandEditedValues)
{
    const THandEditedRow rows[] = {
        {"Boolean written as a word counts as missing", "ShowDeletedValues=true",
         [](const TSettingsData& d) { return !d.settings.bShowDeletedValues; }},
        {"Boolean word on a default-on field", "ParamList_memoValuePreview_WordWrap=no",
         [](const TSettingsData& d) { return d.settings.bParamList_memoValuePreview_WordWrap; }},
        {"any other integer is true", "FocusRect=2", [](const TSettingsData& d) { return d.settings.bFocusRect; }},
        {"gradient key decides the gradient", "ParamList_SortGradientOnColumnTitle=0",
         [](const TSettingsData& d) { return !d.settings.bParamList_TitleGradientOnSortColumn; }},
        {"the field's own name is no key", "ParamList_TitleGradientOnSortColumn=0",
         [](const TSettingsData& d) { return d.settings.bParamList_TitleGradientOnSortColumn; }},
        {"number not a number", "FontSize=big", [](const TSettingsData& d) { return d.settings.iFontSize == 8; }},
        {"blanks and quotes", "FontName = \"Courier New\" ",
         [](const TSettingsData& d) { return d.settings.sFontName == u"Courier New"; }},
        {"lines out of range unchanged", "ParamList_memoValuePreview_VisibleLines=0",
         [](const TSettingsData& d) { return d.settings.iParamList_memoValuePreview_VisibleLines == 0; }},
        {"key in other case", "fontsize=11", [](const TSettingsData& d) { return d.settings.iFontSize == 11; }},
        {"colour in hexadecimal", "clDeletedValuesColor=$0000FF",
         [](const TSettingsData& d) { return d.settings.clDeletedValuesColor == 255; }},
    };
    for (const THandEditedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The CR LF ends make sure that the CR does not become part of a value, also after the
        // trailing blank in the FontName row.
        WriteBytes(IniPath(), "[PC-A]\r\n" + row.line + "\r\n");
        EXPECT_TRUE(row.check(Store().Load()));
    }
}

// The other names contain PC-A at the start or at the end or differ in one letter, so a section
// lookup by prefix, suffix or substring would fail here.
TEST_F(SettingsStoreTest, SectionOfAnotherComputerHasNoEffect)
{
    const QByteArray others = "[PC-A1]\nFontSize=20\n[XPC-A]\nFocusRect=1\n[PC-B]\nmruRazred=x;y\n";
    WriteBytes(IniPath(), others);
    EXPECT_EQ(Store().Load(), TSettingsData());
    TSettingsData data;
    data.settings.iFontSize = 12;
    ASSERT_TRUE(Store().Save(data));
    // A section that is not there yet goes to the end of the file, after one blank line, and the
    // bytes before it stay as they were.
    EXPECT_EQ(ReadBytes(IniPath()), others + "\n" + SectionText("PC-A", {{"FontSize", "12"}}));
    EXPECT_EQ(Store(QStringLiteral("PC-B")).Load().mru[0], QStringLiteral("x;y"));
    EXPECT_EQ(Store(QStringLiteral("PC-A1")).Load().settings.iFontSize, 20);
}

TEST_F(SettingsStoreTest, OtherSectionsByteIdenticalAfterSave)
{
    // Collects what parsing and rewriting would lose: a byte order mark, blanks around the equals
    // sign, a repeated key, a line that is no key at all, and the byte C8 followed by "a", which
    // is not valid UTF-8 and would not survive decoding and encoding. The tail adds LF line ends
    // in a CR LF file and a last line without a line end.
    const QByteArray head =
        "\xEF\xBB\xBF; shared by all workstations\r\n"
        "[POSTAJA-1]\r\n"
        "FontName = Tahoma \r\n"
        "FontSize=10\r\n"
        "FontSize=11\r\n"
        "odd line\r\n"
        "mruRazred=a;b;\xC8" "as\r\n"
        "\r\n";
    const QByteArray tail =
        "[POSTAJA-2]\n"
        "# comment\n"
        "FocusRect=true\n"
        "\n\n"
        "[pc-a2]\n"
        "FontSize=7";
    const QByteArray ours = "[PC-A]\r\nFontSize=9\r\nUnknownKey=kept\r\n";
    WriteBytes(IniPath(), head + ours + tail);
    TSettingsData data = Store().Load();
    EXPECT_EQ(data.settings.iFontSize, 9);
    data.settings.sFontName = QStringLiteral("Čas");
    ASSERT_TRUE(Store().Save(data));
    const QByteArray after = ReadBytes(IniPath());
    ASSERT_TRUE(after.startsWith(head));
    ASSERT_TRUE(after.endsWith(tail));
    // What lies between the unchanged head and tail is our section. The two asserts before this
    // are needed, since the offsets mean nothing if either part has moved or changed.
    const TIniDocument section(after.mid(head.size(), after.size() - head.size() - tail.size()));
    EXPECT_EQ(section.Value(QStringLiteral("PC-A"), QStringLiteral("UnknownKey")), QStringLiteral("kept"));
    EXPECT_EQ(Store().Load(), data);
    // Our section keeps its CR LF line ends.
    EXPECT_TRUE(after.contains("[PC-A]\r\nFontSize=9\r\nUnknownKey=kept\r\nEscapeShortcut=0\r\n"));
}

// A save that replaces the file with a newly written one would otherwise leave it with the mode of
// the new file. 0640 is used because it is neither of the common defaults 0644 and 0600.
TEST_F(SettingsStoreTest, SavingKeepsTheFilesPermissions)
{
    WriteBytes(IniPath(), "[X]\nA=1\n");
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(Store().Save(TSettingsData()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(IniPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A save that cannot be written: false, the file as it was, one warning for a run of failures.
struct TFailureResult {
    // Both start as true, so a save result that was not filled in cannot pass for the failure the
    // tests expect.
    bool firstSaved = true;
    bool secondSaved = true;
    QStringList warnings;
    QString lastError;
};

// Uses the same store for both saves, because the store itself keeps track of whether the current
// run of failures was already reported. The sink refers to the local result, so callers must not
// save through this store again after the function returns unless they set another sink first. The
// font size 42 is looked up later by the test for a file written in place.
TFailureResult SaveTwice(TSettingsStore& store)
{
    TFailureResult result;
    store.SetWarningSink([&](const QString& message) { result.warnings.append(message); });
    TSettingsData data;
    data.settings.iFontSize = 42;
    result.firstSaved = store.Save(data);
    result.secondSaved = store.Save(data);
    result.lastError = store.LastError();
    return result;
}

// Root may write into any folder: the check runs in a child process as user "nobody". Its exit
// code: 0 when the check held, 11 when not, 10 when the user could not be changed, -1 when the
// child did not end normally.
int ExitCodeAsNobody(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // The child leaves through _exit, which skips destructors and exit handlers; a normal return
    // would let its copy of the fixture delete the temporary folder the parent still uses. Google
    // Test failures recorded in the child do not reach the parent either, so a check has to put
    // its whole result into the returned bool.
    if (child == 0) {
        // The group has to change first: once the user is no longer root, setgid is refused. When
        // the tests do not run as root, the ids stay as they are and the check runs as the current
        // user.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        ::_exit(check() ? 0 : 11);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A path below a plain file cannot be created even by root, so this failure needs no change of
// user.
TEST_F(SettingsStoreTest, FolderThatIsAFile)
{
    WriteBytes(FDir.filePath(QStringLiteral("folder")), "not a folder");
    TSettingsStore store(FDir.filePath(QStringLiteral("folder/QOR.ini")), kPC);
    const TFailureResult result = SaveTwice(store);
    EXPECT_FALSE(result.firstSaved);
    EXPECT_FALSE(result.secondSaved);
    // ASSERT and not EXPECT, because the lines below read warnings[0], which must exist.
    ASSERT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.warnings[0].startsWith(QStringLiteral("Nastavitev ni bilo mogoče shraniti v datoteko")));
    EXPECT_TRUE(result.warnings[0].contains(QStringLiteral("v mapo ni mogoče pisati")));
    EXPECT_TRUE(result.warnings[0].contains(QStringLiteral("nastavitvami v pomnilniku")));
}

TEST_F(SettingsStoreTest, UnreadableFileIsNotOverwritten)
{
    // "QOR.ini" is a folder here: it cannot be read, so it must not be replaced.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("QOR.ini")));
    TSettingsStore store = Store();
    const TFailureResult result = SaveTwice(store);
    EXPECT_FALSE(result.firstSaved);
    EXPECT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.lastError.contains(QStringLiteral("obstoječe datoteke ni mogoče prebrati")));
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(SettingsStoreTest, ReadOnlyFolder)
{
    const QByteArray original = "[X]\nA=1\n";
    WriteBytes(IniPath(), original);
    // 0555 lets others enter and read the folder but create nothing in it. The temporary folder
    // starts with access for its owner alone, so this also opens it to the child's user.
    ASSERT_EQ(::chmod(QFile::encodeName(FDir.path()).constData(), 0555), 0);
    const QString path = IniPath();
    const int exitCode = ExitCodeAsNobody([&] {
        TSettingsStore store(path, kPC);
        const TFailureResult result = SaveTwice(store);
        return !result.firstSaved && !result.secondSaved && result.warnings.size() == 1 &&
               result.warnings[0].contains(QStringLiteral("v mapo ni mogoče pisati"));
    });
    ::chmod(QFile::encodeName(FDir.path()).constData(), 0755);
    // Checked after the folder is writable again, so that a failure here does not leave a folder
    // the fixture cannot clean up.
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadBytes(IniPath()), original);
    EXPECT_EQ(FolderEntries(), QStringList({"QOR.ini"}));
}

TEST_F(SettingsStoreTest, FullDiskLeavesTheOldFile)
{
    const QByteArray original = SectionText("OTHER") + SectionText("PC-A");
    WriteBytes(IniPath(), original);
    TSettingsData big;
    // 5000 entries such as "razred-1-4999", joined with semicolons, make 68889 bytes, well past
    // the limit of 16384, while the original file fits below it.
    MRUString(big.mru, TMRUList::KratekOpis) = VersionItems(1, 5000).join(u';'); // ~70 KB
    // Writing past 16 KB fails as on a full disk (EFBIG instead of ENOSPC).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
    // limit returns an error that the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Lowers the soft limit and leaves the hard one alone, since a process without privileges may
    // raise the soft limit again up to the hard one.
    limited.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    TSettingsStore store = Store();
    QStringList warnings;
    store.SetWarningSink([&](const QString& message) { warnings.append(message); });
    // The results are kept in variables and checked after the limit and the handler are restored;
    // otherwise Google Test's own output to a file could hit the limit too.
    const bool saved = store.Save(big);
    const bool savedAgain = store.Save(big);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedAgain);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("disk je morda poln")));
    EXPECT_EQ(ReadBytes(IniPath()), original);
    // The half-written temporary file has been removed. The lock file stays, as it does after a
    // successful save.
    EXPECT_EQ(FolderEntries(), QStringList({"QOR.ini", "QOR.ini.lock"}));

    // Space again: the save succeeds, and a later failure warns again.
    EXPECT_TRUE(store.Save(big));
    EXPECT_EQ(Store().Load(), big);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    // Changes a second history, so this save has something new to write and again exceeds 16 KB.
    MRUString(big.mru, TMRUList::Enota) = VersionItems(2, 5000).join(u';');
    EXPECT_FALSE(store.Save(big));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // One warning from the first run of failures and one from this run: the successful save in
    // between ended the first run.
    EXPECT_EQ(warnings.size(), 2);
}

TEST_F(SettingsStoreTest, ASaveWaitsForAnotherSave)
{
    const QByteArray lockPath = QFile::encodeName(IniPath() + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, not to the process. The store opens the
    // lock file itself, so it has to wait for this lock although both are in one process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::thread release([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::flock(fd, LOCK_UN);
    });
    QElapsedTimer timer;
    timer.start();
    const bool saved = Store().Save(TSettingsData());
    const qint64 waited = timer.elapsed();
    // Joined before the descriptor is closed, because the thread still unlocks through it.
    release.join();
    ::close(fd);
    EXPECT_TRUE(saved);
    // The lock is released about 300 ms after the thread starts, and the timer starts slightly
    // later than the thread; 250 leaves room for that.
    EXPECT_GE(waited, 250);
}

TEST_F(SettingsStoreTest, ALockHeldTooLongGivesAWarning)
{
    const QByteArray lockPath = QFile::encodeName(IniPath() + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    TSettingsStore store = Store();
    // Keeps the test short: either save may wait for the full timeout, and the lock is held until
    // both have given up.
    store.SetLockTimeout(200);
    const TFailureResult result = SaveTwice(store);
    ::close(fd);
    EXPECT_FALSE(result.firstSaved);
    ASSERT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.warnings[0].contains(QStringLiteral("drug program")));
    // Without the lock nothing is written, not even a new file.
    EXPECT_FALSE(QFile::exists(IniPath()));
}


// Two instances of the program on one workstation share its section: each save writes only what
// that instance changed, so the other's save in between survives.
TEST_F(SettingsStoreTest, TwoInstancesKeepEachOthersChanges)
{
    using TEdit = std::function<void(TSettingsData&)>;
    // Generic, so it takes both the records being edited and the const one loaded at the end. It
    // returns a reference, which lets the cases assign to it.
    auto razred = [](auto& d) -> auto& { return MRUString(d.mru, TMRUList::Razred); };
    struct TCase {
        const char* name;
        TEdit a;        // A's change, saved first
        TEdit b;        // B's change, saved after A's save
        TEdit expected; // applied to the starting data gives what the file must hold
    } cases[] = {
        {"OtherKeysOfASurvive",
         [](TSettingsData& d) { d.settings.iFontSize = 12; },
         [](TSettingsData& d) { d.settings.bFocusRect = true; },
         [](TSettingsData& d) { d.settings.iFontSize = 12; d.settings.bFocusRect = true; }},
        {"BWithoutChangesKeepsAll",
         [&](TSettingsData& d) { d.settings.sFontName = QStringLiteral("Čas"); razred(d) = "x;a;b"; },
         [](TSettingsData&) {},
         [&](TSettingsData& d) { d.settings.sFontName = QStringLiteral("Čas"); razred(d) = "x;a;b"; }},
        {"TheSameKeyTheLastSaveWins",
         [](TSettingsData& d) { d.settings.iFontSize = 12; },
         [](TSettingsData& d) { d.settings.iFontSize = 14; },
         [](TSettingsData& d) { d.settings.iFontSize = 14; }},
        {"HistoriesMergeNewestFirst",
         [&](TSettingsData& d) { razred(d) = "x;a;b"; },
         [&](TSettingsData& d) { razred(d) = "y;a;b"; },
         [&](TSettingsData& d) { razred(d) = "y;x;a;b"; }},
        {"AnEntryBothAddedShowsOnce",
         [&](TSettingsData& d) { razred(d) = "x;a;b"; },
         [&](TSettingsData& d) { razred(d) = "x;a;b"; },
         [&](TSettingsData& d) { razred(d) = "x;a;b"; }},
        {"AnEntryBRemovedStaysRemoved",
         [&](TSettingsData& d) { razred(d) = "x;a;b"; },
         [&](TSettingsData& d) { razred(d) = "a"; },
         [&](TSettingsData& d) { razred(d) = "x;a"; }},
        {"AnEntryARemovedStaysRemoved",
         [&](TSettingsData& d) { razred(d) = "b"; },
         [&](TSettingsData& d) { razred(d) = "y;a;b"; },
         [&](TSettingsData& d) { razred(d) = "y;b"; }},
    };
    for (const TCase& c : cases) {
        TSettingsData start;
        start.settings.iFontSize = 10;
        razred(start) = "a;b";
        ASSERT_TRUE(WriteBytes(IniPath(), "[OTHER]\nFontSize=3\n")) << c.name;
        ASSERT_TRUE(Store().Save(start)) << c.name;
        TSettingsStore a = Store();
        TSettingsStore b = Store();
        // Both instances load before either saves, so both start from font size 10 and history
        // "a;b". Loading B after A's save would give it A's changes and leave nothing to merge.
        TSettingsData dataA = a.Load();
        TSettingsData dataB = b.Load();
        ASSERT_EQ(dataA, start) << c.name;
        c.a(dataA);
        ASSERT_TRUE(a.Save(dataA)) << c.name;
        c.b(dataB);
        // B's record does not contain A's change. In HistoriesMergeNewestFirst B started from
        // "a;b" and now holds "y;a;b", while the file holds A's "x;a;b": y is B's addition and x
        // is A's, so the result is "y;x;a;b". For the font size there is no merging: A wrote 12, B
        // changed 10 to 14, and 14 stays.
        ASSERT_TRUE(b.Save(dataB)) << c.name;
        TSettingsData expected = start;
        c.expected(expected);
        const TSettingsData found = Store().Load();
        EXPECT_EQ(found.settings, expected.settings) << c.name;
        EXPECT_EQ(razred(found), razred(expected)) << c.name;
        EXPECT_EQ(Store(QStringLiteral("OTHER")).Load().settings.iFontSize, 3) << c.name;
    }
}

// After its save, an instance's next save without changes writes none of its old values over a
// later save of the other instance.
TEST_F(SettingsStoreTest, ASecondSaveWritesOnlyWhatChangedSinceTheFirst)
{
    TSettingsStore a = Store();
    TSettingsStore b = Store();
    TSettingsData dataA = a.Load();
    TSettingsData dataB = b.Load();
    dataA.settings.iFontSize = 12;
    ASSERT_TRUE(a.Save(dataA));
    dataB.settings.iFontSize = 14;
    dataB.settings.bFocusRect = true;
    ASSERT_TRUE(b.Save(dataB));
    // A's record still says font size 12 while the file now says 14. A's previous save made 12 its
    // starting point, so the size counts as unchanged and this save writes the new Boolean without
    // touching it.
    dataA.settings.bEscapeShortcut = true;
    ASSERT_TRUE(a.Save(dataA));
    const TSettingsData found = Store().Load();
    EXPECT_EQ(found.settings.iFontSize, 14);
    EXPECT_TRUE(found.settings.bFocusRect);
    EXPECT_TRUE(found.settings.bEscapeShortcut);
}

// The base is the list both sides started from and tells an addition from a removal. With ours
// "a", base "a;b" and "x;a;b" on disk, b is in the base but not in ours, so we removed it; x is
// not in the base, so the other side added it; the result is "x;a". Our additions come first, then
// theirs, then the shared entries. An empty list on disk counts as their removal of the base
// entries, so "x;a" becomes "x". Blanks around pieces are trimmed and empty pieces dropped.
TEST(SettingsMRUMerge, Cases)
{
    struct TCase {
        const char* name;
        const char* ours;
        const char* base;
        const char* onDisk;
        const char* merged;
    } cases[] = {
        {"NothingElseChanged", "x;a;b", "a;b", "a;b", "x;a;b"},
        {"BothAdded", "y;a;b", "a;b", "x;a;b", "y;x;a;b"},
        {"NoRepeats", "x;a;b", "a;b", "x;a;b", "x;a;b"},
        {"WeRemoved", "a", "a;b", "x;a;b", "x;a"},
        {"TheyRemoved", "y;a;b", "a;b", "b", "y;b"},
        {"WeCleared", "", "a;b", "a;b", ""},
        {"NoKeyOnDisk", "x;a", "a", "", "x"},
        {"BlanksAndEmptyPieces", " x ;;a", "a", "a; z", "x;z;a"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TSettingsStore::MergeMRUStrings(QString::fromUtf8(c.ours), QString::fromUtf8(c.base),
                                                  QString::fromUtf8(c.onDisk)),
                  QString::fromUtf8(c.merged))
            << c.name;
}

// A read-only folder: a writable file is written in place (no lock file, no temporary file can be
// made there); a file that cannot be written either is reported with the real cause.
TEST_F(SettingsStoreTest, ReadOnlyFolderWithAWritableFile)
{
    struct TCase {
        const char* name;
        // The child runs as a user who is neither owner nor group of the file, so the last digit
        // decides: 6 lets it write, 4 lets it read.
        mode_t fileMode;
        bool saved;
    } cases[] = {
        {"WritableFileIsWrittenInPlace", 0666, true},
        {"ReadOnlyFileTellsThePermissionError", 0644, false},
    };
    const QByteArray original = "[X]\nA=1\n";
    const QString permission = QString::fromLocal8Bit(std::strerror(EACCES));
    // The lock file and the temporary file do not exist in this folder, so a "no such file" error
    // could be picked up on the way; the warning must give the permission error instead.
    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    for (const TCase& c : cases) {
        ::chmod(QFile::encodeName(FDir.path()).constData(), 0755);
        ASSERT_TRUE(WriteBytes(IniPath(), original)) << c.name;
        ASSERT_EQ(::chmod(QFile::encodeName(IniPath()).constData(), c.fileMode), 0) << c.name;
        ASSERT_EQ(::chmod(QFile::encodeName(FDir.path()).constData(), 0555), 0) << c.name;
        const QString path = IniPath();
        const int exitCode = ExitCodeAsNobody([&] {
            TSettingsStore store(path, kPC);
            const TFailureResult result = SaveTwice(store);
            if (c.saved)
                return result.firstSaved && result.secondSaved && result.warnings.isEmpty();
            return !result.firstSaved && result.warnings.size() == 1 && result.warnings[0].contains(permission) &&
                   !result.warnings[0].contains(missing);
        });
        ::chmod(QFile::encodeName(FDir.path()).constData(), 0755);
        EXPECT_EQ(exitCode, 0) << c.name;
        EXPECT_EQ(FolderEntries(), QStringList({"QOR.ini"})) << c.name;
        const QByteArray after = ReadBytes(IniPath());
        if (c.saved) {
            // Writing in place still keeps the foreign section at the start and adds ours behind
            // it.
            EXPECT_TRUE(after.startsWith(original)) << c.name;
            EXPECT_EQ(Store().Load().settings.iFontSize, 42) << c.name;
        } else {
            EXPECT_EQ(after, original) << c.name;
        }
    }
}

} // namespace
