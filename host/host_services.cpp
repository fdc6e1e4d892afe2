/*
 * Holds the host's record, which ReadStartupInfo must fill before MessageText runs.
 */
#include "host_services.h"

StartupRecord HostServices;

const char* MessageText(int32_t number) {
  return HostServices.LookupMessage(HostServices.moduleNumber, number);
}
