// Any text of up to 259 bytes (no zero byte) through ExpandPattern, with a request that
// only checks each path that reaches it. The sanitizers catch memory errors and undefined behaviour;
// the checks below catch a path the engine should never form, any path, order or byte
// other than the plain expansion's (tests/plain_expansion.h), and a count of the text's
// paths other than the paths it gave. Built again on the console's engine
// (pattern_utf8_fuzz): any UTF-8 text of up to 259 characters, each path UTF-8 too, its
// ranges of code points against the plain expansion's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "create_path.h"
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
  if (paths != plain::Expand(before, maxPaths, texts)) Fail("paths other than the plain expansion's", before.c_str());
  // The count follows the expansion: as many as it gave, or at least as many where it
  // was stopped.
  uint64_t count = CountPatternPaths(before.c_str());
  if (paths.size() < maxPaths ? count != paths.size() : count < paths.size())
    Fail("a count other than the paths", before.c_str());
  return 0;
}
