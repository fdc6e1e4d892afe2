// The entry point of dorvik.exe, apart from the rest so that a test can build the program
// with one of its own.
#include "console_platform.h"

#ifdef _WIN32
extern "C" int wmain(int argc, wchar_t** argv) { return StartConsole(argc, argv); }
#else
int main(int argc, char** argv) { return StartConsole(argc, argv); }
#endif
