// Stand-ins for the module's CreateDirectoryA, put into the table of Win32 calls the
// module makes, so that they work alike in both builds: a call that fails on purpose, names
// recorded instead of made, and an observer of every call.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace os_doubles {

// The call numbered `nth` (1-based, counted from the last Reset) fails with `code`; with
// `fromThenOn`, every later call too.
void FailCreateDirectory(int nth, DWORD code, bool fromThenOn);
// Names are recorded and not made; a recorded call succeeds.
void RecordCreateDirectory();
// Called at the start of every call with its name and number.
void OnCreateDirectory(void (*observer)(const char* name, int call));

// The names of every call so far, and of those that succeeded.
const std::vector<std::string>& Calls();
const std::vector<std::string>& Made();

// The system's own calls back in the table; counts and names forgotten.
void Reset();

}  // namespace os_doubles
