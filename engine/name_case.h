// The letter case that the two settings give the names of a typed text: the text unit's
// (engine/text_unit.h).
//
// HasCapital: whether some character of `text` is a capital letter; in the OEM unit in the
// ANSI code page, `oem` telling that the text is in the OEM code page (the host's).
// ApplyNameCase: capitalizes each word (`capital`, which wins) or upper-cases the whole
// text (`upper`), in place; nothing when both are off. In the OEM unit, of a text in the
// OEM code page only the bytes of letters whose case changes are rewritten, a character
// that does not convert to ANSI and back unchanged keeps its byte, and `text` holds at
// most 511 characters. The UTF-8 unit works on every script through the system's Unicode
// case mapping, and `text` has room for workTextSize + 2 bytes.
#pragma once

#include "unit.h"

using text_unit::ApplyNameCase;
using text_unit::HasCapital;
