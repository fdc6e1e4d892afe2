#include "pattern.h"

#include <cstring>

#include "create_path.h"
#include "platform.h"
#include "text_buffers.h"

namespace {

// What one element of a group stands for.
enum ElementKind { LiteralElement, DecimalRange, HexRange, CharacterRange };

// An element's values: a literal's one (its text is kept apart), or a range's, from low
// to high.
struct ElementValues {
  ElementKind kind;
  int32_t low;  // a range's values (or character codes), from low to high, ascending
  int32_t high;
  int width;  // of a number's text: the first bound as typed
  bool capitals;
};

// The count of characters of `source` before the first `stop` or the end. Every byte
// but zero is an ordinary character here.
size_t SpanTo(const char* source, size_t limit, char stop) {
  size_t length = 0;
  while (length < limit && source[length] != 0 && source[length] != stop) ++length;
  return length;
}

// Reads a decimal bound; false when it is empty or above the largest 32-bit integer.
bool ReadDecimal(const char* text, int32_t* value) {
  if (text[0] == 0) return false;
  uint32_t number = 0;
  for (; *text != 0; ++text) {
    uint32_t digit = static_cast<uint32_t>(*text - '0');
    if (number > (0x7FFFFFFFu - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *value = static_cast<int32_t>(number);
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Reads a hexadecimal bound as the 32-bit pattern it spells; false when it is empty or
// needs more than 32 bits.
bool ReadHex(const char* text, int32_t* value) {
  if (text[0] == 0) return false;
  uint32_t number = 0;
  for (; *text != 0; ++text) {
    if (number > 0x0FFFFFFFu) return false;
    number = number * 16 + static_cast<uint32_t>(HexDigitValue(*text));
  }
  *value = static_cast<int32_t>(number);
  return true;
}

// The kind and values of a range element whose escapes before the separator are gone.
bool ReadRange(const char* workCopy, int32_t separator, ElementValues* range) {
  char firstBound[workTextSize];
  char secondBound[workTextSize];
  CopyChars(firstBound, sizeof firstBound, workCopy, static_cast<size_t>(separator));
  CopyText(secondBound, sizeof secondBound, workCopy + separator + 1);
  range->width = static_cast<int>(std::strlen(firstBound));
  range->capitals = false;  // a hexadecimal range's alone
  if (IsDecimalText(firstBound) && IsDecimalText(secondBound)) {
    range->kind = DecimalRange;
    return ReadDecimal(firstBound, &range->low) && ReadDecimal(secondBound, &range->high);
  }
  if (IsHexText(firstBound) && IsHexText(secondBound)) {
    range->kind = HexRange;
    range->capitals = HexDigitsUppercase(firstBound, secondBound);
    return ReadHex(firstBound, &range->low) && ReadHex(secondBound, &range->high);
  }
  range->kind = CharacterRange;
  return text_unit::ReadCharacterBounds(firstBound, secondBound, &range->low, &range->high);
}

// The last range element read, by its text: each pass of a last group reads the same
// element again, once for every value before it. Module-wide, as the engine runs one
// request at a time; a length of 0 holds none.
struct RangeRead {
  char text[24];
  size_t length;
  ElementValues range;
};
RangeRead lastRangeRead;

// Reads the element of `length` characters at `element`. A literal's one value goes
// into `value` (of `size` bytes); a range's values are left in `range`. False when the
// value does not fit, which the lengths rule out (see ExpandPattern). Kept out of line:
// its buffers are not needed while the candidates expand.
__attribute__((noinline)) bool ReadElement(const char* element, size_t length,
                                           ElementValues* range, char* value, size_t size) {
  RangeRead* last = &lastRangeRead;
  if (length > 0 && length == last->length && std::memcmp(element, last->text, length) == 0) {
    *range = last->range;
    return true;
  }
  char workCopy[workTextSize];
  if (!CopyChars(workCopy, sizeof workCopy, element, length)) return false;
  int32_t separator = UnescapeUpToSeparator(workCopy);
  if (separator >= 0 && ReadRange(workCopy, separator, range)) {
    if (range->kind != CharacterRange && range->low > range->high)
      SwapInt(&range->low, &range->high);
    if (length > 0 && length <= sizeof last->text) {
      std::memcpy(last->text, element, length);
      last->length = length;
      last->range = *range;
    }
    return true;
  }
  range->kind = LiteralElement;
  return CopyText(value, size, workCopy);
}

// One pass's candidate, built in one buffer: the prefix, then each value and the suffix
// in turn. The suffix is copied after a value only when the value's width changes.
struct Candidate {
  char text[workTextSize];
  size_t prefixLength;
  const char* suffix;  // in the pass's text
  size_t suffixLength;
  bool lastGroup;      // no opening brace in the suffix: no further pass is needed
};

// Writes the text of one value of a range from scratch into `value`; its length, or -1
// when it does not fit.
int FormatValue(const ElementValues& range, int32_t number, char* value, size_t size) {
  if (range.kind == CharacterRange) return text_unit::FormatCharacter(number, value);
  // A negative hexadecimal value prints its 32-bit pattern.
  uint32_t rest = static_cast<uint32_t>(number);
  uint32_t base = range.kind == DecimalRange ? 10 : 16;
  char ten = range.capitals ? 'A' : 'a';
  char digits[32];  // the lowest first
  size_t count = 0;
  do {
    uint32_t digit = rest % base;
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : ten + (digit - 10));
    rest /= base;
  } while (rest != 0);
  size_t length = static_cast<size_t>(range.width) > count ? static_cast<size_t>(range.width) : count;
  if (length >= size) return -1;
  std::memset(value, '0', length - count);  // as wide as the first bound, zeros first
  for (size_t i = 0; i < count; ++i) value[length - 1 - i] = digits[i];
  value[length] = 0;
  return static_cast<int>(length);
}

// Adds one to the decimal digits in place; false when the carry runs out of the first
// digit, where the text must grow.
bool StepDecimal(char* digits, size_t length) {
  for (size_t at = length; at-- > 0;) {
    if (digits[at] != '9') {
      ++digits[at];
      return true;
    }
    digits[at] = '0';
  }
  return false;
}

// The same for hexadecimal digits whose letters begin at `ten` ('a' or 'A').
bool StepHex(char* digits, size_t length, char ten) {
  for (size_t at = length; at-- > 0;) {
    char digit = digits[at];
    if (digit == '9') {
      digits[at] = ten;
      return true;
    }
    if (digit != ten + 5) {
      ++digits[at];
      return true;
    }
    digits[at] = '0';
  }
  return false;
}

// Each kind's step: turns the text of the value before `*number`, `length` characters at
// `value`, into `*number`'s in place; false where the width changes, which only formatting
// can do. A character's step may move the number past codes that are no character.
// Inline always, as each loop of values pays its step for every path.
inline __attribute__((always_inline)) bool StepDecimalValue(const ElementValues&, int32_t*,
                                                            char* value, size_t length) {
  return StepDecimal(value, length);
}

inline __attribute__((always_inline)) bool StepHexValue(const ElementValues& range, int32_t* number,
                                                        char* value, size_t length) {
  // From ffffffff to 0 the pattern wraps, whatever the width.
  return *number != 0 && StepHex(value, length, range.capitals ? 'A' : 'a');
}

inline __attribute__((always_inline)) bool StepCharacterValue(const ElementValues&, int32_t* number,
                                                              char* value, size_t length) {
  return text_unit::StepCharacter(number, value, length);
}

// Writes the suffix after a value of `valueLength` characters; false when the candidate
// does not fit.
bool PlaceSuffix(Candidate* candidate, int valueLength) {
  if (valueLength < 0) return false;
  size_t at = candidate->prefixLength + static_cast<size_t>(valueLength);
  if (at + candidate->suffixLength >= workTextSize) return false;
  std::memcpy(candidate->text + at, candidate->suffix, candidate->suffixLength + 1);
  return true;
}

// Hands on a finished candidate of `length` characters: as a path in the last pass, else
// to a new pass. Always inline: a frame of its own would be one more on every level of
// the expansion's stack.
inline __attribute__((always_inline)) void HandOn(Request* request, char* candidate, size_t length,
                                                  bool lastPass) {
  if (lastPass)
    TakePath(request, candidate, length);
  else
    ExpandPattern(request, candidate);
}

typedef bool (*StepValue)(const ElementValues&, int32_t*, char*, size_t);

// How the value after one stands: stepped in place, past the last, or of another width,
// which only formatting can make.
enum NextValue { ValueStepped, ValuesEnded, WidthChanged };

template <StepValue Step>
inline __attribute__((always_inline)) NextValue StepOn(const ElementValues& range, int32_t* number,
                                                       char* value, size_t length) {
  if (*number == range.high) return ValuesEnded;  // never past the largest value: no wrap-around
  ++*number;
  return Step(range, number, value, length) ? ValueStepped : WidthChanged;
}

// A path's bytes to `to` in `Words` words of four bytes, past its end by up to three:
// the path's buffer and the block have the room (a path of at most shortLine bytes, in a
// buffer of workTextSize). No length is looked at, as a list's paths keep theirs.
template <int Words>
inline __attribute__((always_inline)) void CopyPathWords(char* to, const char* path, size_t) {
  for (int word = 0; word < Words; ++word) CopyWord(to + 4 * word, path + 4 * word);
}

// A longer path's bytes, exactly.
template <>
inline __attribute__((always_inline)) void CopyPathWords<0>(char* to, const char* path,
                                                             size_t length) {
  CopyShortLine(to, path, length);
}

// The lines of the paths of a last group's values from `*number` on, straight into the
// block, which is open to the first: at most `more` after the first, and none that would
// begin past the block's open part. The path (`pathLength` bytes, 1 to shortLine, in a
// buffer of workTextSize) holds the value's text (`length` bytes at `value`), stepped for
// each, and is copied in `Words` words (0: as long as it is). The count of lines, with
// `*next` how the value after the last line stands. No hook runs meanwhile, so no stop
// can come; the counts are the caller's.
template <StepValue Step, int Words>
uint32_t PutSteppedLines(ListBlock* block, const ElementValues& range, int32_t* number,
                         const char* path, size_t pathLength, char* value, size_t length,
                         uint32_t more, NextValue* next) {
  // In locals: a store of the lines' bytes might reach any of them in memory.
  const ElementValues values = range;
  const char pathEnd[2] = {block->pathEnd[0], block->pathEnd[1]};
  const size_t lineLength = pathLength + block->pathEndLength;
  char* const first = block->bytes + block->used;
  size_t room = (block->directBelow - 1 - block->used) / lineLength;  // lines after the first
  char* const last = first + (room < more ? room : more) * lineLength;
  int32_t at = *number;
  char* to = first;
  NextValue step;
  for (;;) {
    CopyPathWords<Words>(to, path, pathLength);
    std::memcpy(to + pathLength, pathEnd, sizeof pathEnd);  // the room is there
    step = StepOn<Step>(values, &at, value, length);
    if (step != ValueStepped || to == last) break;
    to += lineLength;
  }
  to += lineLength;
  block->used = static_cast<size_t>(to - block->bytes);
  *number = at;
  *next = step;
  return static_cast<uint32_t>(static_cast<size_t>(to - first) / lineLength);
}

// PutSteppedLines with the copy that fits the path's length: in words up to 16 bytes.
template <StepValue Step>
uint32_t PutSteppedLinesOf(ListBlock* block, const ElementValues& range, int32_t* number,
                           const char* path, size_t pathLength, char* value, size_t length,
                           uint32_t more, NextValue* next) {
  typedef uint32_t (*Put)(ListBlock*, const ElementValues&, int32_t*, const char*, size_t, char*,
                          size_t, uint32_t, NextValue*);
  static const Put puts[] = {PutSteppedLines<Step, 0>, PutSteppedLines<Step, 1>,
                             PutSteppedLines<Step, 2>, PutSteppedLines<Step, 3>,
                             PutSteppedLines<Step, 4>};
  size_t words = (pathLength + 3) / 4;
  return puts[words < 5 ? words : 0](block, range, number, path, pathLength, value, length, more,
                                     next);
}

// The paths of a last group's values that are only listed, from `*number` on, each
// value's text (`length` characters after the candidate's prefix, its suffix placed)
// stepped from the one before: each goes as TakePath hands it (the clock's stride, a stop
// seen before it), without the checks of a pass of another kind, to the request's list
// block while it is open to the line, else to the list hook. False when the values end, at
// the last one or at a stop; true, with `*number` the next value, where its width changes
// and only formatting can make its text. Out of line, and given little: the plug-in's
// expansion, which lists nothing, keeps its frames as small as they were.
template <StepValue Step>
__attribute__((noinline)) bool ListSteppedValues(Request* request, const ElementValues& range,
                                                 int32_t* number, Candidate* candidate,
                                                 size_t length) {
  char* path = candidate->text;
  char* value = path + candidate->prefixLength;
  const size_t pathLength = candidate->prefixLength + length + candidate->suffixLength;
  ListBlock* block = request->listBlock;
  if (block == nullptr || block->checkAscii || pathLength - 1 >= shortLine) {
    ListPathHook list = request->listPath;
    const ElementValues values = range;  // a local, which the hook cannot reach
    for (;;) {
      if (!MayListOn(request)) return false;
      list(request, path, pathLength);
      ++request->pathsDone;
      NextValue next = StepOn<Step>(values, number, value, length);
      if (next != ValueStepped) return next == WidthChanged;
    }
  }
  for (;;) {
    if (!MayListOn(request)) return false;
    NextValue next;
    if (block->used < block->directBelow) {
      uint32_t lines = PutSteppedLinesOf<Step>(block, range, number, path, pathLength, value,
                                               length, request->pathsToClock, &next);
      request->pathsToClock -= lines - 1;
      request->pathsDone += lines;
    } else {
      request->listPath(request, path, pathLength);
      ++request->pathsDone;
      next = StepOn<Step>(range, number, value, length);
    }
    if (next != ValueStepped) return next == WidthChanged;
  }
}

// One candidate for each value of a range, low to high, each value's text stepped from
// the one before by `Step`, the step of the range's kind. The candidate is the last pass's
// when no group follows and the value brings no brace of its own (only a character range
// over '{' can); when its paths are only listed, they go by ListSteppedValues. A stop ends
// the values at once.
template <StepValue Step>
__attribute__((noinline)) void ExpandRangeBy(Request* request, const ElementValues& element,
                                           Candidate* candidate) {
  // Kept apart from the candidate, whose bytes each value changes.
  const ElementValues range = element;
  const bool lastGroup = candidate->lastGroup;
  const bool mayBringBrace = range.kind == CharacterRange && range.low <= '{' && '{' <= range.high;
  const size_t restLength = candidate->prefixLength + candidate->suffixLength;
  char* value = candidate->text + candidate->prefixLength;
  size_t valueSize = workTextSize - candidate->prefixLength;
  const bool listed = lastGroup && !mayBringBrace && request->listPath != nullptr;
  int32_t number = range.low;
  int length = FormatValue(range, number, value, valueSize);
  bool fits = PlaceSuffix(candidate, length);
  for (;;) {
    if (request->stop) return;
    if (fits && listed) {
      if (!ListSteppedValues<Step>(request, range, &number, candidate, static_cast<size_t>(length)))
        return;
      length = FormatValue(range, number, value, valueSize);
      fits = PlaceSuffix(candidate, length);
      continue;
    }
    if (fits) {
      bool brace = mayBringBrace && value[0] == '{';
      HandOn(request, candidate->text, restLength + static_cast<size_t>(length), lastGroup && !brace);
    }
    if (number == range.high) return;  // never past the largest value: no wrap-around
    ++number;
    if (fits && Step(range, &number, value, static_cast<size_t>(length))) continue;
    length = FormatValue(range, number, value, valueSize);
    fits = PlaceSuffix(candidate, length);
  }
}

void ExpandRange(Request* request, const ElementValues& range, Candidate* candidate) {
  switch (range.kind) {
    case DecimalRange:
      return ExpandRangeBy<StepDecimalValue>(request, range, candidate);
    case HexRange:
      return ExpandRangeBy<StepHexValue>(request, range, candidate);
    default:
      return ExpandRangeBy<StepCharacterValue>(request, range, candidate);
  }
}

// Expands the candidates of the element just read, whose literal value (if it is one)
// stands after the prefix.
void ExpandValues(Request* request, const ElementValues& range, Candidate* candidate) {
  if (range.kind != LiteralElement) {
    ExpandRange(request, range, candidate);
    return;
  }
  const char* value = candidate->text + candidate->prefixLength;
  size_t length = std::strlen(value);
  if (!PlaceSuffix(candidate, static_cast<int>(length))) return;
  bool brace = std::memchr(value, '{', length) != nullptr;
  HandOn(request, candidate->text, candidate->prefixLength + length + candidate->suffixLength,
         candidate->lastGroup && !brace);
}

// The number of values of a range; 1 for a literal.
uint64_t ValueCount(const ElementValues& range) {
  if (range.kind == LiteralElement) return 1;
  if (range.kind == CharacterRange) return text_unit::CharacterCount(range.low, range.high);
  return static_cast<uint64_t>(static_cast<int64_t>(range.high) - range.low + 1);
}

// Where the text after a group begins: past its closing brace, or at the end of a group
// left open.
const char* AfterGroup(const char* group, size_t groupLength) {
  return group[groupLength] == '}' ? group + groupLength + 1 : group + groupLength;
}

// Where the element after the one at `position`, of `elementLength` characters, begins;
// a semicolon that ends the group adds none.
size_t NextElement(const char* group, size_t groupLength, size_t position, size_t elementLength) {
  position += elementLength;
  if (position < groupLength && group[position] == ';') ++position;
  return position;
}

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

uint64_t SaturatingSum(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// The count of a text's paths follows its expansion. Each value of a group gives the
// paths of what follows the group; a value that brings an opening brace into its
// candidate (a character range's '{', a literal holding one from an earlier pass) opens a
// group anew, read from that brace on. Every group of every candidate ends at a closing
// brace of the counted text (no value brings one into a group), so what follows it is a
// tail of that text: the paths of each tail, and of a brace before it, are known by the
// tail's length.
struct PathCount {
  uint64_t tailPaths[workTextSize];       // the tail of this length, read as a pass
  uint64_t braceTailPaths[workTextSize];  // '{' and that tail, read as a pass
};

// Whether a range's values bring an opening brace: a character range over its code.
bool BringsBrace(const ElementValues& range) {
  return range.kind == CharacterRange && range.low <= '{' && '{' <= range.high;
}

uint64_t CountPass(const PathCount* count, const char* pass);

// The paths of one element's values, each before a tail of `tailLength` (at `tail`) whose
// paths are `rest`. The text of a literal that brings a brace goes into `following`
// (from its brace on, then the tail) when `following` is still empty, to be counted as
// the next pass; a second one in the same group is counted here.
uint64_t ElementPaths(const PathCount* count, const char* element, size_t length,
                      const char* tail, size_t tailLength, char* following) {
  uint64_t rest = count->tailPaths[tailLength];
  ElementValues range;
  char value[workTextSize];
  if (!ReadElement(element, length, &range, value, sizeof value)) return 0;
  if (range.kind != LiteralElement) {
    if (!BringsBrace(range)) return SaturatingProduct(ValueCount(range), rest);
    return SaturatingSum(SaturatingProduct(ValueCount(range) - 1, rest),
                         count->braceTailPaths[tailLength]);
  }
  const char* brace = std::strchr(value, '{');
  if (brace == nullptr) return rest;
  char own[workTextSize];
  char* text = following[0] == 0 ? following : own;
  size_t braceLength = std::strlen(brace);
  std::memcpy(text, brace, braceLength);
  std::memcpy(text + braceLength, tail, tailLength + 1);
  return text == own ? CountPass(count, own) : 0;
}

// The paths of a pass's text whose first group ends in a tail of the counted text. A
// literal's brace is counted as the next pass in place of a call, so that a chain of them
// (one a group, as a typed text gives) keeps the stack flat.
uint64_t CountPass(const PathCount* count, const char* pass) {
  char texts[2][workTextSize];
  int next = 0;
  uint64_t paths = 0;
  for (;;) {
    size_t prefixLength = SpanTo(pass, workTextSize, '{');
    if (pass[prefixLength] == 0) return SaturatingSum(paths, 1);
    const char* group = pass + prefixLength + 1;
    size_t groupLength = SpanTo(group, workTextSize, '}');
    const char* tail = AfterGroup(group, groupLength);
    size_t tailLength = std::strlen(tail);
    char* following = texts[next];
    following[0] = 0;
    size_t position = 0;
    do {
      size_t elementLength = SpanTo(group + position, groupLength - position, ';');
      paths = SaturatingSum(paths, ElementPaths(count, group + position, elementLength, tail,
                                                tailLength, following));
      position = NextElement(group, groupLength, position, elementLength);
    } while (position < groupLength);
    if (following[0] == 0) return paths;
    pass = following;
    next = 1 - next;
  }
}

}  // namespace

// One pass. The prefix, the group and the suffix are read in place in the pass's text,
// which does not change. A value is never longer than its element, so every candidate is
// shorter than the text and fits.
int32_t ExpandPattern(Request* request, char* text) {
  size_t textLength = std::strlen(text);
  if (textLength >= workTextSize) return 0;
  size_t prefixLength = SpanTo(text, workTextSize, '{');
  if (text[prefixLength] == 0) {
    TakePath(request, text, textLength);
    return 0;
  }
  const char* group = text + prefixLength + 1;
  size_t groupLength = SpanTo(group, workTextSize, '}');

  Candidate candidate;
  std::memcpy(candidate.text, text, prefixLength);
  candidate.prefixLength = prefixLength;
  candidate.suffix = AfterGroup(group, groupLength);
  candidate.suffixLength = textLength - static_cast<size_t>(candidate.suffix - text);
  candidate.lastGroup = std::memchr(candidate.suffix, '{', candidate.suffixLength) == nullptr;
  char* value = candidate.text + prefixLength;
  size_t valueSize = sizeof candidate.text - prefixLength;

  // The first element is taken even from an empty group.
  size_t position = 0;
  do {
    size_t elementLength = SpanTo(group + position, groupLength - position, ';');
    ElementValues range;
    if (ReadElement(group + position, elementLength, &range, value, valueSize))
      ExpandValues(request, range, &candidate);
    if (request->stop) return 1;
    position = NextElement(group, groupLength, position, elementLength);
  } while (position < groupLength);
  return 1;
}

uint64_t CountPatternPaths(const char* text) {
  size_t length = std::strlen(text);
  if (length >= workTextSize) return 0;
  PathCount count;
  // Shortest first: a tail's paths need only those of the tails after its first group.
  for (size_t tailLength = 0; tailLength <= length; ++tailLength) {
    size_t start = length - tailLength;
    if (tailLength > 0 && (start == 0 || text[start - 1] != '}')) continue;
    count.tailPaths[tailLength] = CountPass(&count, text + start);
    char braced[workTextSize];
    braced[0] = '{';
    std::memcpy(braced + 1, text + start, tailLength + 1);
    count.braceTailPaths[tailLength] = CountPass(&count, braced);
  }
  return CountPass(&count, text);
}

int32_t UnescapeUpToSeparator(char* workCopy) {
  if (workCopy[0] == 0 || workCopy[1] == 0) return -1;
  for (int32_t at = 1; workCopy[at] != 0; ++at) {
    if (workCopy[at] != '-') continue;
    if (workCopy[at - 1] != '\\') return at;
    RemoveCharAt(workCopy + at - 1);  // the hyphen moves into its place
    --at;                             // go on after the hyphen
  }
  return -1;
}

bool IsDecimalText(const char* text) {
  for (; *text != 0; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

bool IsHexText(const char* text) {
  for (; *text != 0; ++text) {
    char c = *text;
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
  }
  return true;
}

namespace {

// 1 for A-F, 0 for a-f at the first such letter, -1 when the text has none.
int FirstHexLetterCase(const char* text) {
  for (; *text != 0; ++text) {
    if (*text >= 'A' && *text <= 'F') return 1;
    if (*text >= 'a' && *text <= 'f') return 0;
  }
  return -1;
}

}  // namespace

bool HexDigitsUppercase(const char* firstBound, const char* secondBound) {
  int decided = FirstHexLetterCase(firstBound);
  if (decided < 0) decided = FirstHexLetterCase(secondBound);
  return decided != 0;
}

void RemoveCharAt(char* at) {
  if (*at == 0) return;
  std::memmove(at, at + 1, std::strlen(at + 1) + 1);
}

void SwapText(char* a, char* b) {
  char held[workTextSize];
  CopyText(held, sizeof held, a);
  CopyText(a, workTextSize, b);
  CopyText(b, workTextSize, held);
}

void SwapInt(int32_t* a, int32_t* b) {
  int32_t held = *a;
  *a = *b;
  *b = held;
}
