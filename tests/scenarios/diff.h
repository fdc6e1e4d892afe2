// The differences of two line lists, shown as a unified diff.
#pragma once

#include <cstddef>

#include "text.h"

namespace scenarios {

Lines UnifiedDiff(const Lines& expected, const Lines& actual, size_t context);

}  // namespace scenarios
