// The letter case that the two settings give the names of a typed text.
#pragma once

// Whether some character of `text` is a capital letter in the ANSI code page; `oem`: the
// text is in the OEM code page (the host's), else in the ANSI one.
bool HasCapital(const char* text, bool oem);

// Capitalizes each word (`capital`, which wins) or upper-cases the whole text (`upper`),
// in place; nothing when both are off. Of a text in the OEM code page only the bytes of
// letters whose case changes are rewritten, and a character that does not convert to ANSI
// and back unchanged keeps its byte. `text` holds at most 511 characters. In the engine
// for UTF-8 texts both work on every script through the system's Unicode case mapping,
// and `text` has room for workTextSize + 2 bytes.
void ApplyNameCase(char* text, bool upper, bool capital, bool oem);
