/*
 * Both text copies reduce to one counted copy that checks the room before it writes anything.
 */
#include "text_buffers.h"

#include <cstring>

bool CopyChars(char* destination, size_t size, const char* source, size_t count) {
  // Equality is refused too, for the terminator: 8 bytes hold 7 characters.
  if (count >= size) return false;
  std::memmove(destination, source, count);
  destination[count] = 0;
  return true;
}

bool CopyText(char* destination, size_t size, const char* source) {
  return CopyChars(destination, size, source, std::strlen(source));
}

bool AppendText(char* destination, size_t size, const char* source) {
  size_t used = std::strlen(destination);
  if (used >= size) return false;
  return CopyChars(destination + used, size - used, source, std::strlen(source));
}
