// The services this host hands the module in the start-up record, each __stdcall. Each
// records its call in the trace and leaves the last-error value as it found it.
#pragma once

#include <cstdint>

#include "host_platform.h"
#include "host_state.h"

namespace testhost {

int32_t WINAPI ShowDialog(int32_t moduleNumber, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const char* helpTopic, void* itemsAddress, int32_t count);
int32_t WINAPI ShowMessage(int32_t moduleNumber, uint32_t flags, const char* helpTopic,
                           const char* const* items, int32_t count, int32_t buttons);
const char* WINAPI LookupMessage(int32_t moduleNumber, int32_t number);
int32_t WINAPI PanelControl(void* panel, int32_t command, void* parameter);
void* WINAPI SaveScreenArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void WINAPI RestoreScreenArea(void* screen);

// Services of the record the module has no business calling.
template <int Offset>
void WINAPI UnexpectedService() {
  Abandon(Format("the module called the service at offset %d", Offset));
}

}  // namespace testhost
