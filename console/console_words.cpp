#include "console_words.h"

#include <cstring>

#include "os_calls.h"
#include "text_buffers.h"

const LanguageWords* chosenWords = &englishWords;

namespace {

bool Is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

}  // namespace

void ChooseLanguage() {
  char named[8];
  bool russian = PRIMARYLANGID(os.GetUserDefaultUILanguage()) == LANG_RUSSIAN;
  DWORD length = os.GetEnvironmentVariableA("DORVIK_LANG", named, sizeof named);
  if (length > 0 && length < sizeof named && (Is(named, "en") || Is(named, "ru")))
    russian = Is(named, "ru");
  chosenWords = russian ? &russianWords : &englishWords;
}

DWORD ChosenLanguageId() {
  return MAKELANGID(chosenWords == &russianWords ? LANG_RUSSIAN : LANG_ENGLISH, SUBLANG_DEFAULT);
}

void FormatInLanguage(uint64_t number, char* text, size_t size) {
  FormatGrouped(number, Say(WordDigitGroup), text, size);
}

void AppendCountedWords(char* text, size_t size, CountedWord word, uint64_t count,
                        const uint64_t* numbers, size_t numberCount) {
  if (numbers == nullptr) {
    numbers = &count;
    numberCount = 1;
  }
  const char* form = chosenWords->counted[word].forms[PluralFormOf(count)];
  char piece[2] = {0, 0};
  for (const char* c = form; *c != 0; ++c) {
    if (*c != '%' || numberCount == 0) {
      piece[0] = *c;
      AppendText(text, size, piece);
      continue;
    }
    char number[48];
    FormatInLanguage(*numbers++, number, sizeof number);
    --numberCount;
    AppendText(text, size, number);
  }
}
