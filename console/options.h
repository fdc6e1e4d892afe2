// The command line: the options, and the texts to make.
#pragma once

#include <cstddef>

enum ConsoleAction {
  ActionMake,
  ActionList,
  ActionDryRun,  // each path's fate told, nothing made
  ActionCount,
  ActionHelp,
  ActionVersion,
  ActionUndo,
};

// At most this many texts on one command line (a Windows command line holds 32,767
// characters, so it never has more arguments than this).
const size_t maxTexts = 16384;

struct ConsoleOptions {
  ConsoleAction action;
  bool verbose;   // each folder made on standard output
  bool quiet;     // no failure lines, no progress, no stop line
  bool existOk;   // an existing final folder is no failure
  bool upper;     // the case settings, for texts without a capital letter
  bool capital;
  bool print0;    // a NUL after each path listed or made, not a line end
  const char* journal;   // --journal FILE: each folder made is written there; or null
  const char* undoFile;  // --undo FILE: the journal to take back
  const char* fromFile;  // -f FILE: texts one a line, after those given; "-" standard input
  const char* tree;      // -t FILE: an outline made into a tree, after the texts and -f's
  bool utf8;      // output that is no console in UTF-8, not in the console's code page
  size_t textCount;
  const char* texts[maxTexts];
};

// Reads the arguments (the program's name not among them) into `options`; on bad usage
// writes one line saying why to standard error and returns false. Options may stand
// anywhere before "--"; every argument after it is a text.
bool ReadOptions(int count, const char* const* arguments, ConsoleOptions* options);

void WriteHelp();
void WriteVersion();
