#include "exports.h"

// Not built yet: the make-folder command comes next; until then the menu entry does nothing.
HANDLE WINAPI OpenPlugin(int32_t, int32_t) { return noPanelHandle; }
