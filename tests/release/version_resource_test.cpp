// The version of the built dorvik.dll as Windows reads it: the version resource in both
// of its languages, and the image version in the PE header, all from the project's one
// version.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef DORVIK_DLL
#error "DORVIK_DLL names the built DLL"
#endif

namespace {

// An empty result covers both failures, no version resource found and a failed read, so it has to
// be checked before any query.
std::vector<char> VersionInfo() {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(DORVIK_DLL, &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoA(DORVIK_DLL, 0, size, info.data())) info.clear();
  return info;
}

// One string value of one language block, in the ANSI code page; "(missing)" when absent.
std::string StringValue(std::vector<char>& info, const std::string& block, const char* name) {
  std::string path = "\\StringFileInfo\\" + block + "\\" + name;
  void* value = nullptr;
  UINT length = 0;
  // The value found points into info, so it is copied into the returned string.
  if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || !value) return "(missing)";
  return static_cast<const char*>(value);
}

// The same lookup through the wide call: the machine's ANSI code page may have no Cyrillic
// letters, so such text is compared as UTF-16.
std::wstring WideStringValue(std::vector<char>& info, const std::wstring& block,
                             const wchar_t* name) {
  std::wstring path = L"\\StringFileInfo\\" + block + L"\\" + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || !value) return L"(missing)";
  return static_cast<const wchar_t*>(value);
}

TEST(VersionResource, HoldsTheProjectVersionInBothLanguages) {
  std::vector<char> info = VersionInfo();
  ASSERT_FALSE(info.empty()) << DORVIK_DLL << ": no version resource, error " << GetLastError();

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", &value, &length));
  ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), length);
  const VS_FIXEDFILEINFO& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(0xFEEF04BDu, fixed.dwSignature);
  // Each DWORD packs two 16-bit parts, the higher one first: version 1.2.3 gives 0x00010002 and
  // 0x00030000, so the fourth part must be 0.
  const DWORD high = (DORVIK_VERSION_MAJOR << 16) | DORVIK_VERSION_MINOR;
  const DWORD low = DORVIK_VERSION_PATCH << 16;
  EXPECT_EQ(high, fixed.dwFileVersionMS);
  EXPECT_EQ(low, fixed.dwFileVersionLS);
  EXPECT_EQ(high, fixed.dwProductVersionMS);
  EXPECT_EQ(low, fixed.dwProductVersionLS);
  EXPECT_EQ(static_cast<DWORD>(VFT_DLL), fixed.dwFileType);

  // US English and Russian, both in UTF-16.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length));
  // Each pair is a language and a code page. 1200 is 0x04B0, so 0x0409 with 1200 is the block
  // named 040904b0 that is queried below. The length must be exactly 8 bytes, which rules out a
  // third language.
  const WORD expected[4] = {0x0409, 1200, 0x0419, 1200};
  ASSERT_EQ(sizeof expected, length);
  EXPECT_EQ(0, std::memcmp(expected, value, sizeof expected));

  for (const char* block : {"040904b0", "041904b0"}) {
    SCOPED_TRACE(block);
    EXPECT_EQ(DORVIK_VERSION, StringValue(info, block, "FileVersion"));
    EXPECT_EQ(DORVIK_VERSION, StringValue(info, block, "ProductVersion"));
    EXPECT_EQ("dorvik", StringValue(info, block, "ProductName"));
    EXPECT_EQ("dorvik.dll", StringValue(info, block, "OriginalFilename"));
  }
  EXPECT_EQ(DORVIK_DESCRIPTION, StringValue(info, "040904b0", "FileDescription"));
  // "Создаёт папки по шаблону"
  EXPECT_EQ(L"\u0421\u043e\u0437\u0434\u0430\u0451\u0442 \u043f\u0430\u043f\u043a\u0438 "
            L"\u043f\u043e \u0448\u0430\u0431\u043b\u043e\u043d\u0443",
            WideStringValue(info, L"041904b0", L"FileDescription"));
}

// The image version fields of the PE header: major and minor, nothing for the patch.
TEST(VersionResource, ThePeHeaderCarriesTheImageVersion) {
  std::ifstream file(DORVIK_DLL, std::ios::binary);
  ASSERT_TRUE(file) << DORVIK_DLL;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  // Reads a little-endian 16-bit value; at() throws past the end, so a file cut short there fails
  // the test.
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8);
  };
  ASSERT_GT(bytes.size(), 0x40u);
  // The offset of the PE signature is 32 bits wide, put together from its low and high words.
  size_t pe = word(0x3C) | word(0x3E) << 16;
  ASSERT_EQ(0, std::memcmp(&bytes.at(pe), "PE\0\0", 4));
  // Past the 4-byte signature and the 20-byte file header starts the optional header, which holds
  // the image version at offsets 44 and 46.
  size_t optional = pe + 4 + 20;
  EXPECT_EQ(0x10Bu, word(optional)) << "a PE32 image";
  EXPECT_EQ(static_cast<uint32_t>(DORVIK_VERSION_MAJOR), word(optional + 44));
  EXPECT_EQ(static_cast<uint32_t>(DORVIK_VERSION_MINOR), word(optional + 46));
}

}  // namespace
