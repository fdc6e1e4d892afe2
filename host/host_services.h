// The host's services as the module keeps them, and the one wrapper over them.
#pragma once

#include "host_records.h"

extern StartupRecord HostServices;

// The host's text for one of the module's message numbers.
const char* MessageText(int32_t number);
