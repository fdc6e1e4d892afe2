// Calls into the module through a helper that measures the stack pointer around the call.
#pragma once

#include <cstdint>

extern "C" {
// Calls `function` with `count` 32-bit arguments (pushed right to left, as __stdcall
// expects) and returns what it left in EAX. `*stackDelta` receives the stack pointer after
// the return less the stack pointer before the arguments were pushed: 0 when the callee
// removed exactly its arguments, -4 * count when it removed none (a __cdecl function).
uint32_t CallStdcall(const void* function, const uint32_t* arguments, int32_t count,
                     int32_t* stackDelta);
}
