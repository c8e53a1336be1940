// What orvel.exe carries besides its code: the icon in every size, the version and the manifest,
// read from the file as Windows reads them; and the version that the installer carries with it.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_name.h"
#include "win32_text.h"

namespace orvel {
namespace {

// A path of the machine the build ran on, as Wine shows it on drive Z:.
std::wstring WindowsPath(std::string path) {
    // "/build/orvel.exe" becomes "Z:\build\orvel.exe". A path that does not start with a slash
    // gets no drive, only its slashes turned.
    if (path.starts_with('/')) {
        path = "Z:" + path;
    }
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return Widen(path);
}

// The file's version resource, as Explorer and Task Manager read it; empty where it has none.
std::vector<char> VersionInformation(const std::wstring& path) {
    // A size of 0 means that there is no version resource or that the file cannot be read. It is
    // tested before the second call, so that call never gets an empty buffer.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
        return {};
    }
    return info;
}

// Finds the fixed part of the version block, which sits at the root, "\". The pointer leads into
// info, so info must outlive it and stay unchanged; for an empty info the result is null.
const VS_FIXEDFILEINFO* FixedVersion(const std::vector<char>& info) {
    void* fixed = nullptr;
    UINT length = 0;
    if (info.empty() || !VerQueryValueW(info.data(), L"\\", &fixed, &length)) {
        return nullptr;
    }
    return static_cast<const VS_FIXEDFILEINFO*>(fixed);
}

// One of the texts, from the first language and code page that the file lists, where Explorer
// looks for them.
std::string VersionString(const std::vector<char>& info, const char* key) {
    // Each entry of the list is a language followed by a code page, two WORDs in all. A shorter
    // list has no first pair to copy, and the text counts as missing.
    void* languages = nullptr;
    UINT length = 0;
    if (info.empty() ||
        !VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &languages, &length) ||
        length < 2 * sizeof(WORD)) {
        return {};
    }
    std::array<WORD, 2> first{};
    std::memcpy(first.data(), languages, sizeof(first));
    // Room for two groups of four hex digits and the terminator. A pair of 0x0409 and 0x04b0 gives
    // "040904b0", the name of the block that holds the texts.
    std::array<wchar_t, 9> block{};
    std::swprintf(block.data(), block.size(), L"%04x%04x", first[0], first[1]);
    const std::wstring query =
        L"\\StringFileInfo\\" + std::wstring(block.data()) + L"\\" + Widen(key);
    void* value = nullptr;
    // A missing key and an empty value both come back as an empty string, so a comparison with the
    // expected text fails in either case.
    if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return Narrow(static_cast<const wchar_t*>(value));
}

// Maps the program as data for its resources to be read, without running any of its code.
class ProgramFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path = WindowsPath(ORVEL_PROGRAM);
        module = LoadLibraryExW(path.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        // A fatal failure in SetUp skips the test body but not TearDown, which is why TearDown
        // checks for a null module.
        ASSERT_NE(module, nullptr) << "cannot open " << Narrow(path);
    }
    void TearDown() override {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }

    // Returns a view into the mapped file, valid until TearDown frees the module. A missing
    // resource gives an empty view. The length comes from the resource itself, as the data need
    // not end in a null character.
    std::string_view Resource(const wchar_t* type, const wchar_t* name) const {
        HRSRC found = FindResourceW(module, name, type);
        if (found == nullptr) {
            return {};
        }
        const void* data = LockResource(LoadResource(module, found));
        return {static_cast<const char*>(data), SizeofResource(module, found)};
    }

    std::wstring path;
    HMODULE module = nullptr;
};

// The layout of an icon group (RT_GROUP_ICON) as the resource compiler writes it.
#pragma pack(push, 2)
struct IconGroupHeader {
    std::uint16_t reserved;
    std::uint16_t type;
    std::uint16_t count;
};
// Packing to 2 bytes makes this 14 bytes long, as in the file. With default alignment it would be
// padded to 16, and every entry after the first would be read from the wrong place.
struct IconGroupEntry {
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t colourCount;
    std::uint8_t reserved;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t bytes;
    // The number of the RT_ICON resource that holds the image itself.
    std::uint16_t id;
};
#pragma pack(pop)

TEST_F(ProgramFile, CarriesTheIconInEverySizeAndDepth) {
    const std::string_view group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), sizeof(IconGroupHeader)) << "no icon group 1";
    IconGroupHeader header{};
    std::memcpy(&header, group.data(), sizeof(header));
    // Proves that the loop below stays inside the resource: a header of 6 bytes and, for 8 images,
    // 8 entries of 14 bytes make 118.
    ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(IconGroupEntry));
    std::set<std::pair<int, int>> images;
    for (std::size_t i = 0; i < header.count; ++i) {
        IconGroupEntry entry{};
        std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
        images.emplace(entry.width, entry.bitCount);
        // Every image the group names is in the file.
        EXPECT_FALSE(Resource(RT_ICON, MAKEINTRESOURCEW(entry.id)).empty()) << entry.id;
    }
    // These pairs are the least that must be there; further sizes or depths in the group do not
    // fail the test.
    for (int size : {16, 24, 32, 48}) {
        for (int depth : {8, 32}) {
            EXPECT_TRUE(images.contains({size, depth})) << size << " px, " << depth << " bit";
        }
    }
}

TEST_F(ProgramFile, IsAProgramOfItsOwnName) {
    const std::vector<char> info = VersionInformation(path);
    const VS_FIXEDFILEINFO* fixed = FixedVersion(info);
    // Has to be fatal, because the next line reads through the pointer.
    ASSERT_NE(fixed, nullptr) << "no version information";
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "orvel.exe");
}

struct ReleasedFile {
    const char* name;
    const char* path;
    // What Task Manager and the taskbar show as the program's name.
    const char* description;
};

class VersionOfReleasedFile : public ::testing::TestWithParam<ReleasedFile> {};

TEST_P(VersionOfReleasedFile, NamesTheProductItsPublisherAndTheProjectsVersion) {
    const std::vector<char> info = VersionInformation(WindowsPath(GetParam().path));
    const VS_FIXEDFILEINFO* fixed = FixedVersion(info);
    ASSERT_NE(fixed, nullptr) << "no version information in " << GetParam().path;
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    EXPECT_EQ(VersionString(info, "FileDescription"), GetParam().description);
    EXPECT_EQ(VersionString(info, "ProductName"), "Orvel");
    EXPECT_EQ(VersionString(info, "CompanyName"), "The Orvel developers");
    EXPECT_EQ(VersionString(info, "LegalCopyright"), "Copyright (c) 2026 The Orvel developers");
    EXPECT_EQ(VersionString(info, "FileVersion"), "1.0.0");
    EXPECT_EQ(VersionString(info, "ProductVersion"), "1.0.0");
}

INSTANTIATE_TEST_SUITE_P(Release, VersionOfReleasedFile,
                         ::testing::Values(ReleasedFile{"Program", ORVEL_PROGRAM, "Orvel"},
                                           ReleasedFile{"Installer", ORVEL_INSTALLER,
                                                        "Orvel Setup"}),
                         ::orvel::testing::CaseName{});

// Searches the manifest as plain text. Version 6 of the common controls is the one that draws
// themed controls, and the quotes in the search keep a longer number that ends the same way from
// matching.
TEST_F(ProgramFile, ManifestAsksForPerMonitorDensityAndThemedControls) {
    const std::string_view manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string_view::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string_view::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string_view::npos);
}

}  // namespace
}  // namespace orvel
