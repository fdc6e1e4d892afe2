#include "language.h"

#include <cstring>

#include "create_path.h"
#include "name_case.h"
#include "pattern.h"
#include "text_buffers.h"

namespace {

// A typed text that can still be one: a path between two double quotes.
const size_t typedTextSize = workTextSize + 2;

bool IsQuoted(const char* text, size_t length) {
  return length > 0 && text[0] == '"' && text[length - 1] == '"';
}

// The brace checks: whether an opening brace stands inside a group, and whether a closing
// brace has no opening one; nested braces win. The depth goes on from a negative value
// once a closing brace has taken it there, so "}{{" is unbalanced but not nested.
TextVerdict ScanBraces(const char* text) {
  bool nested = false;
  bool unbalanced = false;
  int depth = 0;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '{') {
      if (++depth >= 2) nested = true;
    } else if (*c == '}') {
      if (--depth < 0) unbalanced = true;
    }
  }
  if (nested) return TextNestedBraces;
  return unbalanced ? TextUnbalancedBrace : TextAccepted;
}

// Chooses the form of the (cased) typed text; false when it does not fit a path.
bool ReadForm(const char* typed, WorkText* work) {
  size_t length = std::strlen(typed);
  work->literal = IsQuoted(typed, length);
  if (work->literal)
    return CopyChars(work->text, sizeof work->text, typed + 1, length >= 2 ? length - 2 : 0);
  if (std::strchr(typed, '{') == nullptr && std::strchr(typed, ';') != nullptr) {
    // A plain list is one group of alternatives.
    return CopyText(work->text, sizeof work->text, "{") &&
           AppendText(work->text, sizeof work->text, typed) &&
           AppendText(work->text, sizeof work->text, "}");
  }
  work->literal = std::strchr(typed, '{') == nullptr;  // a single name
  return CopyText(work->text, sizeof work->text, typed);
}

// Whether every name the work text gives is empty or spaces alone: nothing in it but
// spaces, separators and, in a pattern, the braces and semicolons of its groups (a range
// needs a hyphen, so there is none).
bool NamesNothing(const WorkText* work) {
  const char* structure = work->literal ? " \\/" : " \\/{};";
  for (const char* c = work->text; *c != 0; ++c)
    if (std::strchr(structure, *c) == nullptr) return false;
  return true;
}

// What a byte is to a plain name (below), as a bit: a part of one; a space or separator,
// which alone would name nothing; or a byte that makes the text something else (braces, a
// semicolon, a double quote, and code 0).
enum PlainByte : unsigned char { PlainBlank = 0, PlainPart = 1, PlainStop = 2 };

struct PlainBytes {
  unsigned char kind[256];
};

constexpr PlainBytes ReadPlainBytes() {
  PlainBytes bytes = {};
  for (unsigned byte = 1; byte < 256; ++byte) bytes.kind[byte] = PlainPart;
  bytes.kind[0] = PlainStop;
  for (const char* c = "{};\""; *c != 0; ++c) bytes.kind[static_cast<unsigned char>(*c)] = PlainStop;
  for (const char* c = " \\/"; *c != 0; ++c) bytes.kind[static_cast<unsigned char>(*c)] = PlainBlank;
  return bytes;
}

constexpr PlainBytes plainBytes = ReadPlainBytes();

unsigned KindsOf(uint32_t four) {
  return plainBytes.kind[four & 0xFF] | plainBytes.kind[(four >> 8) & 0xFF] |
         plainBytes.kind[(four >> 16) & 0xFF] | plainBytes.kind[four >> 24];
}

// The common text, one plain name: no brace, semicolon or double quote, no name case to
// apply, and at most maxTextCharacters bytes, so that it fits in either text unit. Read in
// one pass into `work` as the whole judgement would read it, four bytes a step (the last
// four of a text of four or more taken again, where its length is not a multiple), the
// kinds of its bytes gathered as it is copied; false for any other text (one that names
// nothing included), which is left to the whole judgement.
bool ReadPlainName(const char* typed, size_t length, WorkText* work) {
  if (length > maxTextCharacters) return false;
  unsigned kinds = 0;
  if (length < 4) {
    for (size_t at = 0; at < length; ++at) {
      work->text[at] = typed[at];
      kinds |= plainBytes.kind[static_cast<unsigned char>(typed[at])];
    }
  } else {
    uint32_t four;
    for (size_t at = 0; at + 4 < length; at += 4) {
      std::memcpy(&four, typed + at, 4);
      std::memcpy(work->text + at, &four, 4);
      kinds |= KindsOf(four);
    }
    std::memcpy(&four, typed + length - 4, 4);
    std::memcpy(work->text + length - 4, &four, 4);
    kinds |= KindsOf(four);
  }
  if (kinds != PlainPart) return false;  // a stop, or blanks alone
  work->text[length] = 0;
  work->length = static_cast<uint16_t>(length);
  work->literal = true;
  work->paths = 1;
  return true;
}

// Every other text: the judgement's every step. Out of line, so that a plain name's pass
// pays for none of its setting up.
__attribute__((noinline)) TextVerdict JudgeWholeText(const char* typed, bool upper, bool capital,
                                                     bool oem, WorkText* work) {
  TextVerdict braces = ScanBraces(typed);
  if (braces != TextAccepted) return braces;
  char text[typedTextSize];
  if (!CopyText(text, sizeof text, typed)) return TextTooLong;
  if ((upper || capital) && !HasCapital(text, oem)) ApplyNameCase(text, upper, capital, oem);
  if (!ReadForm(text, work)) return TextTooLong;
  if (!text_unit::WithinTextLength(work->text)) return TextTooLong;
  if (NamesNothing(work)) return TextNamesNothing;
  work->length = static_cast<uint16_t>(std::strlen(work->text));
  work->paths = work->literal ? 1 : CountPatternPaths(work->text);
  return TextAccepted;
}

}  // namespace

TextVerdict JudgeTypedText(const char* typed, bool upper, bool capital, bool oem,
                           WorkText* work) {
  return JudgeTypedText(typed, std::strlen(typed), upper, capital, oem, work);
}

TextVerdict JudgeTypedText(const char* typed, size_t length, bool upper, bool capital, bool oem,
                           WorkText* work) {
  if (!upper && !capital && ReadPlainName(typed, length, work)) return TextAccepted;
  return JudgeWholeText(typed, upper, capital, oem, work);
}

void MakeJudgedText(Request* request, WorkText* work) {
  StartRequest(request, work->paths);
  TakeJudgedText(request, work);
}

namespace {

// A list's one path, as a file's lines give them: its line into the block where it may go
// straight (looked at after the poll, which may write the block out), else to the hook.
// Out of line, so that the frame of a text's expansion, on the plug-in's deepest stack,
// keeps its size.
__attribute__((noinline)) void ListLiteral(Request* request, WorkText* work) {
  if (!MayListOn(request)) return;
  if (!PutLine(request->listBlock, work->text, work->length))
    request->listPath(request, work->text, work->length);
  ++request->pathsDone;
}

}  // namespace

void TakeJudgedText(Request* request, WorkText* work) {
  if (!work->literal)
    ExpandPattern(request, work->text);
  else if (request->listPath != nullptr && request->listBlock != nullptr)
    ListLiteral(request, work);
  else
    TakePath(request, work->text, work->length);
}

TextVerdict MakeFolders(Request* request, const char* typed, bool upper, bool capital) {
  WorkText work;
  TextVerdict verdict = JudgeTypedText(typed, upper, capital, request->oemNames, &work);
  if (verdict == TextAccepted)
    MakeJudgedText(request, &work);
  else
    StartRequest(request, 0);
  return verdict;
}
