// The differences of two line lists, as diff -u shows them.
#pragma once

#include <cstddef>
#include <string>

#include "text.h"

namespace scenarios {

// Writes both lists into FOLDER, as NAME.expected and NAME.actual (left there to look at),
// and returns diff's unified listing of them with CONTEXT lines around each change.
std::string UnifiedDiff(const fs::path& folder, const std::string& name, const Lines& expected,
                        const Lines& actual, size_t context);

}  // namespace scenarios
