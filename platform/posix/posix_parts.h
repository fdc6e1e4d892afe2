// What one file of the POSIX platform takes from another.
#pragma once

#ifndef _WIN32
namespace posix_parts {

// A byte of a name (in the console code page) as Windows compares names, letter case
// ignored (code_pages.cpp).
unsigned char FoldedNameByte(unsigned char c);

}  // namespace posix_parts
#endif
