// What orvel.exe carries besides its code: the icon in every size, the version and the manifest,
// read from the file as Windows reads them.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32_text.h"

namespace orvel {
namespace {

// ORVEL_PROGRAM is a path of the machine the build ran on, which Wine shows as drive Z:.
std::wstring ProgramPath() {
    std::string path = ORVEL_PROGRAM;
    if (path.starts_with('/')) {
        path = "Z:" + path;
    }
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return Widen(path);
}

class ProgramFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path = ProgramPath();
        module = LoadLibraryExW(path.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << "cannot open " << Narrow(path);
    }
    void TearDown() override {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }

    std::string_view Resource(const wchar_t* type, const wchar_t* name) const {
        HRSRC found = FindResourceW(module, name, type);
        if (found == nullptr) {
            return {};
        }
        const void* data = LockResource(LoadResource(module, found));
        return {static_cast<const char*>(data), SizeofResource(module, found)};
    }

    std::string VersionString(const std::vector<char>& info, const char* key) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring query = L"\\StringFileInfo\\040904B0\\" + Widen(key);
        if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) {
            return {};
        }
        return Narrow(static_cast<const wchar_t*>(value));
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
struct IconGroupEntry {
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t colourCount;
    std::uint8_t reserved;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t bytes;
    std::uint16_t id;
};
#pragma pack(pop)

TEST_F(ProgramFile, CarriesTheIconInEverySizeAndDepth) {
    const std::string_view group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), sizeof(IconGroupHeader)) << "no icon group 1";
    IconGroupHeader header{};
    std::memcpy(&header, group.data(), sizeof(header));
    ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(IconGroupEntry));
    std::set<std::pair<int, int>> images;
    for (std::size_t i = 0; i < header.count; ++i) {
        IconGroupEntry entry{};
        std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
        images.emplace(entry.width, entry.bitCount);
        // Every image the group names is in the file.
        EXPECT_FALSE(Resource(RT_ICON, MAKEINTRESOURCEW(entry.id)).empty()) << entry.id;
    }
    for (int size : {16, 24, 32, 48}) {
        for (int depth : {8, 32}) {
            EXPECT_TRUE(images.contains({size, depth})) << size << " px, " << depth << " bit";
        }
    }
}

TEST_F(ProgramFile, CarriesTheProjectsVersion) {
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Task Manager and the taskbar show the description as the program's name.
    EXPECT_EQ(VersionString(info, "FileDescription"), "Orvel");
    EXPECT_EQ(VersionString(info, "ProductName"), "Orvel");
    EXPECT_EQ(VersionString(info, "CompanyName"), "The Orvel developers");
    EXPECT_EQ(VersionString(info, "LegalCopyright"), "Copyright (c) 2026 The Orvel developers");
    EXPECT_EQ(VersionString(info, "FileVersion"), "1.0.0");
    EXPECT_EQ(VersionString(info, "ProductVersion"), "1.0.0");
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "orvel.exe");
}

TEST_F(ProgramFile, ManifestAsksForPerMonitorDensityAndThemedControls) {
    const std::string_view manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string_view::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string_view::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string_view::npos);
}

}  // namespace
}  // namespace orvel
