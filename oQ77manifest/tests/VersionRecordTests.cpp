// The version record of liboQ77manifest.so: read from the built file, where the platform
// keeps it (the file's versioned name and soname, and the ELF note section).
#include "oQ77manifest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <elf.h>

namespace {

// One decoded note: owner without its terminating NUL, desc byte for byte with any NULs inside it.
struct TNote {
    std::string owner;
    std::uint32_t type;
    std::string desc;
};

// Reads the whole library file into FImage and parses it there without loading it, so every
// position below is a file offset, not a memory address.
class oQ77manifestVersion : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can count on a
    // complete 64-bit ELF header in FHeader.
    void SetUp() override
    {
        std::ifstream file(OQ77_LIBRARY_PATH, std::ios::binary);
        ASSERT_TRUE(file) << OQ77_LIBRARY_PATH;
        FImage.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // Must come before the magic, class and header reads, which all lie within these first
        // bytes.
        ASSERT_GE(FImage.size(), sizeof(Elf64_Ehdr));
        ASSERT_EQ(std::memcmp(FImage.data(), ELFMAG, SELFMAG), 0);
        ASSERT_EQ(FImage[EI_CLASS], ELFCLASS64);
        std::memcpy(&FHeader, FImage.data(), sizeof FHeader);
    }

    // Copies instead of casting the pointer, because an offset in a char buffer need not be
    // aligned for T. The caller keeps offset + sizeof(T) inside FImage.
    template <typename T>
    T At(std::size_t offset) const
    {
        T value;
        std::memcpy(&value, FImage.data() + offset, sizeof value);
        return value;
    }

    // The stride between entries comes from the file header.
    Elf64_Shdr Section(std::size_t index) const { return At<Elf64_Shdr>(FHeader.e_shoff + index * FHeader.e_shentsize); }

    // Returns the first section of that name; found stays untouched when there is none.
    bool FindSection(const std::string& name, Elf64_Shdr& found) const
    {
        // A section header holds its name as an offset into this string table.
        const Elf64_Shdr names = Section(FHeader.e_shstrndx);
        for (std::size_t i = 0; i < FHeader.e_shnum; ++i) {
            const Elf64_Shdr section = Section(i);
            if (name == FImage.data() + names.sh_offset + section.sh_name) {
                found = section;
                return true;
            }
        }
        return false;
    }

    // Each record is a header, the owner and the description, the last two padded to 4 bytes. The
    // header's lengths exclude that padding, so the position advances by the rounded length while
    // the strings take the exact one.
    std::vector<TNote> Notes(const Elf64_Shdr& section) const
    {
        std::vector<TNote> notes;
        std::size_t at = section.sh_offset;
        const std::size_t end = section.sh_offset + section.sh_size;
        // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
        auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
        while (at + sizeof(Elf64_Nhdr) <= end) {
            const auto header = At<Elf64_Nhdr>(at);
            at += sizeof header;
            TNote note;
            // n_namesz includes the terminating NUL, which is dropped here. The zero test keeps
            // the unsigned 0 - 1 from wrapping to a huge length.
            note.owner.assign(FImage.data() + at, header.n_namesz ? header.n_namesz - 1 : 0);
            at += align4(header.n_namesz);
            note.desc.assign(FImage.data() + at, header.n_descsz);
            at += align4(header.n_descsz);
            note.type = header.n_type;
            notes.push_back(note);
        }
        return notes;
    }

    // The value of a matching entry is an offset into .dynstr. A missing section or tag gives an
    // empty string, which fails the comparison in the test.
    std::string DynamicString(Elf64_Sxword tag) const
    {
        Elf64_Shdr dynamic {}, dynstr {};
        if (!FindSection(".dynamic", dynamic) || !FindSection(".dynstr", dynstr))
            return {};
        for (std::size_t at = dynamic.sh_offset; at < dynamic.sh_offset + dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            const auto entry = At<Elf64_Dyn>(at);
            if (entry.d_tag == tag)
                return FImage.data() + dynstr.sh_offset + entry.d_un.d_val;
        }
        return {};
    }

    std::vector<char> FImage;
    Elf64_Ehdr FHeader {};
};

TEST_F(oQ77manifestVersion, TheFileAndItsSonameCarryTheVersion)
{
    const std::string path = OQ77_LIBRARY_PATH;
    EXPECT_NE(path.find("liboQ77manifest.so.17.22.128.702"), std::string::npos) << path;
    // The soname carries the major number only, while the file name carries all four parts.
    EXPECT_EQ(DynamicString(DT_SONAME), "liboQ77manifest.so.17");
}

TEST_F(oQ77manifestVersion, TheNoteSectionHoldsVersionAndDescription)
{
    Elf64_Shdr section {};
    // Fatal, since everything after it works from this section's offsets.
    ASSERT_TRUE(FindSection(OQ77ManifestNoteSection, section));
    EXPECT_EQ(section.sh_type, SHT_NOTE);
    EXPECT_NE(section.sh_flags & SHF_ALLOC, 0u);   // loaded with the library, in a PT_NOTE segment

    bool inNoteSegment = false;
    for (std::size_t i = 0; i < FHeader.e_phnum; ++i) {
        const auto segment = At<Elf64_Phdr>(FHeader.e_phoff + i * FHeader.e_phentsize);
        // The section must lie wholly inside the segment's file range; an overlap is not enough.
        if (segment.p_type == PT_NOTE && segment.p_offset <= section.sh_offset
            && section.sh_offset + section.sh_size <= segment.p_offset + segment.p_filesz)
            inNoteSegment = true;
    }
    EXPECT_TRUE(inNoteSegment);

    std::map<std::string, std::string> version;
    std::string manifest;
    for (const TNote& note : Notes(section)) {
        EXPECT_EQ(note.owner, OQ77ManifestNoteOwner);
        if (note.type == OQ77ManifestNoteVersion) {
            std::size_t start = 0;
            while (start < note.desc.size()) {
                // The description is a run of NUL-terminated "key=value" strings, and c_str() +
                // start reads up to the next NUL. With "A=1", NUL, "B=22", NUL (9 bytes), start
                // goes 0, 4, 9 and the loop ends.
                const std::string entry = note.desc.c_str() + start;
                start += entry.size() + 1;
                const auto eq = entry.find('=');
                // Splits at the first '=', so a value may contain more of them; an entry without
                // one is skipped.
                if (eq != std::string::npos)
                    version[entry.substr(0, eq)] = entry.substr(eq + 1);
            }
        } else if (note.type == OQ77ManifestNoteManifest) {
            // Taking c_str() ends the text at the first NUL.
            manifest = note.desc.c_str();
        }
    }
    // Indexing the map with an absent key yields an empty string, so a missing entry fails the
    // check like a wrong one.
    EXPECT_EQ(version["FileVersion"], "17.22.128.0702");
    EXPECT_EQ(version["ProductVersion"], "17.22.128.0702");
    EXPECT_NE(version["FileDescription"].find("WinXP manifest"), std::string::npos);

    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    for (const char* os : { "e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
                            "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
                            "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a" })
        EXPECT_NE(manifest.find(os), std::string::npos) << os;
}

} // namespace
