// Any text of up to 259 bytes (no zero byte) through ExpandPattern, with a request that
// only checks each path that reaches it. The sanitizers catch memory errors and undefined behaviour;
// the checks below catch a path the engine should never form, any path, order or byte
// other than the plain expansion's (tests/plain_expansion.h), and a count of the text's
// paths other than the paths it gave. Built again on the console's engine
// (pattern_utf8_fuzz): any UTF-8 text of up to 259 characters, each path UTF-8 too, its
// ranges of code points against the plain expansion's. Each text is listed again through a
// small list block, whose lines must be the plain expansion's too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "create_path.h"
#include "list_block.h"
#include "pattern.h"
#include "plain_expansion.h"
#include "utf8.h"

namespace {

// The engine's text unit, as the work text's size tells it.
constexpr bool utf8Texts = workTextSize > MAX_PATH;
constexpr plain::Texts texts = utf8Texts ? plain::Texts::Utf8 : plain::Texts::Bytes;

// A range such as {0-7fffffff} names billions of paths, each formed the same way; the
// first ones show all there is to see, so a run stops the request early.
constexpr size_t maxPaths = 500;
std::vector<std::string> paths;

[[noreturn]] void Fail(const char* what, const char* path) {
  std::fprintf(stderr, "%s: \"%s\" (%zu characters)\n", what, path, std::strlen(path));
  std::abort();
}

void Check(Request* request, const char* path, size_t length) {
  if (std::strlen(path) != length) Fail("path of another length than told", path);
  if (!utf8Texts && length > 259) Fail("path over 259 characters", path);
  if (utf8Texts && (!IsUtf8(path, length) || CodePointCount(path, length) > 259))
    Fail("path not UTF-8 of at most 259 characters", path);
  if (std::strchr(path, '{') != nullptr) Fail("path with an opening brace", path);
  paths.push_back(path);
  if (paths.size() >= maxPaths) request->stop = true;
}

// The block run's lines, each ended by a NUL, which no path holds: what the block held each
// time the hook took a line, then the hook's own line, as a front end writes them out.
std::string blockLines;
size_t blockLineCount = 0;  // the NULs in blockLines

void WriteOutAndAdd(Request* request, const char* path, size_t length) {
  ListBlock* block = request->listBlock;
  const char* begin = block->bytes;
  const char* end = begin + block->used;
  blockLineCount += static_cast<size_t>(std::count(begin, end, '\0')) + 1;
  blockLines.append(block->bytes, block->used);
  block->used = 0;
  blockLines.append(path, length);
  blockLines += '\0';
  if (blockLineCount >= maxPaths) request->stop = true;
}

// The block's open part: it holds 200 lines at most, so a stop by the hook comes within
// maxPaths + blockOpen lines.
constexpr size_t blockOpen = 200;

// The first `count` of the plain expansion's paths (as many as it has, when fewer).
std::vector<std::string> First(const std::vector<std::string>& plain, size_t count) {
  const auto taken = static_cast<std::ptrdiff_t>(std::min(count, plain.size()));
  return std::vector<std::string>(plain.begin(), plain.begin() + taken);
}

// The text listed through a block; its lines against the plain expansion's (`plain`, at
// least maxPaths + blockOpen of them when there are as many) as far as they went.
void CheckBlockListing(const std::string& before, const std::vector<std::string>& plain) {
  std::vector<char> text(before.begin(), before.end());
  text.push_back(0);
  std::vector<char> bytes(blockOpen + 4 * MAX_PATH + 2 * shortLine);
  ListBlock block = {bytes.data(), 0, blockOpen, false, {0, 0}, 1};
  blockLines.clear();
  blockLineCount = 0;
  Request request = {};
  request.listPath = WriteOutAndAdd;
  request.listBlock = &block;
  StartRequest(&request, 0);
  ExpandPattern(&request, text.data());
  blockLines.append(block.bytes, block.used);
  size_t lines = static_cast<size_t>(std::count(blockLines.begin(), blockLines.end(), '\0'));
  if (request.pathsDone != lines) Fail("block lines other than the paths done", before.c_str());
  std::string expected;
  for (const std::string& path : First(plain, lines)) expected += path + '\0';
  if (blockLines != expected) Fail("block lines other than the plain expansion's", before.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > workTextSize - 1 || std::memchr(data, 0, size) != nullptr) return -1;  // not a text
  const char* bytes = reinterpret_cast<const char*>(data);
  if (utf8Texts && (!IsUtf8(bytes, size) || CodePointCount(bytes, size) > 259)) return -1;
  // Exactly the text and its terminator, so that a read past the terminator is caught.
  std::vector<char> text(data, data + size);
  text.push_back(0);
  const std::string before(text.data());
  paths.clear();
  Request request = {};
  request.listPath = Check;
  StartRequest(&request, 0);
  ExpandPattern(&request, text.data());
  if (paths.empty()) Fail("no path at all", before.c_str());
  if (paths.size() > maxPaths) Fail("the expansion went on after a stop", before.c_str());
  if (before != text.data()) Fail("the text was changed", before.c_str());
  const std::vector<std::string> plain = plain::Expand(before, maxPaths + blockOpen, texts);
  if (paths != First(plain, maxPaths))
    Fail("paths other than the plain expansion's", before.c_str());
  // The count follows the expansion: as many as it gave, or at least as many where it
  // was stopped.
  uint64_t count = CountPatternPaths(before.c_str());
  if (paths.size() < maxPaths ? count != paths.size() : count < paths.size())
    Fail("a count other than the paths", before.c_str());
  CheckBlockListing(before, plain);
  return 0;
}
