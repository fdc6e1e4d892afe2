#include "language.h"

#include <cstring>

#include "create_path.h"
#include "pattern.h"
#include "text_buffers.h"

namespace {

bool IsQuoted(const char* text, size_t length) {
  return length > 0 && text[0] == '"' && text[length - 1] == '"';
}

}  // namespace

// The depth goes on from a negative value once a closing brace has taken it there, so
// "}{{" is unbalanced but not nested.
void ScanBraces(const char* text, bool* nested, bool* unbalanced) {
  *nested = false;
  *unbalanced = false;
  int depth = 0;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '{') {
      if (++depth >= 2) *nested = true;
    } else if (*c == '}') {
      if (--depth < 0) *unbalanced = true;
    }
  }
}

TextVerdict CheckBraces(const char* typed) {
  bool nested;
  bool unbalanced;
  ScanBraces(typed, &nested, &unbalanced);
  if (nested) return TextNestedBraces;
  return unbalanced ? TextUnbalancedBrace : TextAccepted;
}

TextVerdict ReadTypedText(const char* typed, WorkText* work) {
  TextVerdict braces = CheckBraces(typed);
  if (braces != TextAccepted) return braces;
  size_t length = std::strlen(typed);
  work->literal = IsQuoted(typed, length);
  bool fits;
  if (work->literal) {
    fits = CopyChars(work->text, sizeof work->text, typed + 1, length >= 2 ? length - 2 : 0);
  } else if (std::strchr(typed, '{') == nullptr && std::strchr(typed, ';') != nullptr) {
    // A plain list is one group of alternatives.
    fits = CopyText(work->text, sizeof work->text, "{") &&
           AppendText(work->text, sizeof work->text, typed) &&
           AppendText(work->text, sizeof work->text, "}");
  } else {
    fits = CopyText(work->text, sizeof work->text, typed);
  }
  return fits ? TextAccepted : TextTooLong;
}

uint64_t CountPaths(const WorkText* work) {
  return work->literal ? 1 : CountPatternPaths(work->text);
}

TextVerdict MakeFolders(Request* request, const char* typed) {
  StartRequest(request, 0);
  WorkText work;
  TextVerdict verdict = ReadTypedText(typed, &work);
  if (verdict != TextAccepted) return verdict;
  request->total = CountPaths(&work);
  if (work.literal)
    TakePath(request, work.text, std::strlen(work.text));
  else
    ExpandPattern(request, work.text);
  return TextAccepted;
}
