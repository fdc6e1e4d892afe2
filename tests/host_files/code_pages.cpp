/*
 * Converts a whole text in one iconv call and gives either the full result or nothing, never a
 * part of it.
 */
#ifndef _WIN32
#include "code_pages.h"

#include <iconv.h>

#include <memory>

namespace host_files {

std::optional<std::string> ConvertCodePage(const std::string& bytes, const char* from,
                                           const char* to) {
  iconv_t opened = iconv_open(to, from);
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::unique_ptr<void, int (*)(iconv_t)> conversion(opened, iconv_close);
  std::string input = bytes;
  // Four output bytes for each input byte, plus four, so 10 bytes get 44; a result that outgrew
  // this would make iconv fail and give nothing.
  std::string output(bytes.size() * 4 + 4, '\0');
  char* in = input.data();
  char* out = output.data();
  size_t inLeft = input.size();
  size_t outLeft = output.size();
  if (iconv(conversion.get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
    return std::nullopt;
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace host_files
#endif
