// On a panel another plug-in serves, the module makes nothing itself: it queues the keys
// that make the host do it, which the host reads once OpenPlugin has returned.
#pragma once

#include <cstdint>

// Queues Ctrl+., F7, Ctrl+. and Esc, key-down each.
void HandOverToHost();

// Queues one key-down event into the console input, for the host to read.
void QueueKeyEvent(uint32_t keyCode, uint32_t controlState);
