#include "words.h"

#include <cstring>

#include "output.h"
#include "text_buffers.h"
#include "utf8.h"

namespace {

const char ellipsis[] = "...";

// Zero is left out because it ends the text; bytes from 0x80 up are left to the UTF-8 decoder.
bool IsControl(unsigned char c) { return (c >= 1 && c < 0x20) || c == 0x7F; }

// The byte must come unsigned, so that the shift gives an index from 0 to 15: 0x1B picks digits 1
// and 11, giving <1B>.
void AddEscaped(OutputStream stream, unsigned char c) {
  const char digits[] = "0123456789ABCDEF";
  char escape[5] = {'<', digits[c >> 4], digits[c & 0xF], '>', 0};
  AddText(stream, escape);
}

}  // namespace

void AddCountedWords(OutputStream stream, CountedWord word, uint64_t count) {
  char counted[160] = "";
  AppendCountedWords(counted, sizeof counted, word, count);
  AddText(stream, counted);
}

void AddShown(OutputStream stream, const char* text, size_t limit) {
  size_t length = std::strlen(text);
  size_t characters = CodePointCount(text, length);
  size_t keep = characters > limit ? limit - (sizeof ellipsis - 1) : characters;
  size_t shown = BytesOfCharacters(text, length, keep);  // the bytes of the characters shown
  // Runs of plain characters at once, never cut inside a character; each control
  // character as its escape, and so each byte that begins no UTF-8 character, so that
  // what is written is text.
  char run[256];
  size_t used = 0;
  for (size_t i = 0; i < shown;) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t point;
    size_t size = IsControl(c) ? 0 : DecodeUtf8(text + i, shown - i, &point);
    if (size == 0 || used + size >= sizeof run) {
      run[used] = 0;
      AddText(stream, run);
      used = 0;
    }
    if (size == 0) {
      AddEscaped(stream, c);
      ++i;
      continue;
    }
    std::memcpy(run + used, text + i, size);
    used += size;
    i += size;
  }
  run[used] = 0;
  AddText(stream, run);
  if (shown < length) AddText(stream, ellipsis);
}

namespace {

// What the program tells of each verdict: why the text is refused.
const Word verdictReasons[] = {
    WordCount,  // accepted
    WordNestedBrace,
    WordUnbalancedBrace,
    WordTooLong,
    WordNamesNothing,
};
// Guards the unchecked index in VerdictReason; it checks the number of entries, not their order.
static_assert(sizeof verdictReasons / sizeof verdictReasons[0] == TextVerdictCount,
              "the words of every verdict");

}  // namespace

const char* VerdictReason(TextVerdict verdict) {
  return verdictReasons[verdict] == WordCount ? nullptr : Say(verdictReasons[verdict]);
}

void WriteRefusal(const char* typed, const char* reason, const char* file, uint64_t line) {
  AddText(StandardError, "dorvik: ");
  AddText(StandardError, Say(WordRefused));
  AddText(StandardError, "\"");
  AddShown(StandardError, typed, shownTextLimit);
  AddText(StandardError, "\"");
  if (file != nullptr) {
    AddText(StandardError, " (");
    AddShown(StandardError, file, noLimit);
    AddText(StandardError, Say(WordAtFileLine));
    AddNumber(StandardError, line);
    AddText(StandardError, ")");
  }
  AddText(StandardError, ": ");
  AddText(StandardError, reason);
  AddText(StandardError, Say(WordNothingMade));
  EndLine(StandardError);
}


void AddSystemReason(OutputStream stream, DWORD code) {
  char reason[512];
  if (!SystemMessage(code, reason, sizeof reason)) CopyText(reason, sizeof reason, Say(WordSystemError));
  AddText(stream, reason);
  AddText(stream, " (");
  AddNumber(stream, code);
  AddText(stream, ")");
}

void AddWhatNamed(const char* what, const char* name, size_t limit) {
  AddText(StandardError, "dorvik: ");
  AddText(StandardError, what);
  if (name == nullptr) return;
  AddText(StandardError, " \"");
  AddShown(StandardError, name, limit);
  AddText(StandardError, "\"");
}

void WriteSystemFailure(const char* what, const char* name, DWORD code, const char* tail) {
  AddWhatNamed(what, name, noLimit);
  AddText(StandardError, ": ");
  AddSystemReason(StandardError, code);
  AddText(StandardError, tail);
  EndLine(StandardError);
}
