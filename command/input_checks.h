// The checks of a typed text, and the letter case the settings give its names.
#pragma once

struct TypedTextScan {
  bool hasCapital;       // some character is a capital letter in the ANSI code page
  bool nestedBraces;     // an opening brace stands inside a group
  bool unbalancedBrace;  // a closing brace has no opening one
};

// Looks at the typed text (host text, at most 511 characters) for capitals and brace
// faults, without changing it.
TypedTextScan ScanTypedText(const char* text);

// Capitalizes each word (createCapitalized) or upper-cases the whole text
// (createUppercase), in place. Only the bytes of letters whose case changes are
// rewritten; a character that does not convert to ANSI and back unchanged keeps its byte.
void ApplyNameCase(char* text);

// The same two on a text already in the ANSI code page, such as a console program's
// argument: no conversion, and the text may be of any length.
TypedTextScan ScanAnsiText(const char* text);
void ApplyAnsiNameCase(char* text);
