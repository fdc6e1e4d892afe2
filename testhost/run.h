// A run of the module: the setup applied, the module loaded and called, the results
// written (scripted) or shown (interactive).
#pragma once

#include <string>

namespace testhost {

// Scripted: reads caseFolder's setup.txt, runs in its work folder and writes trace.txt and
// tree.txt beside it. 0 when the setup held.
int RunCase(const std::string& caseFolder, const std::string& modulePath);
// Interactive: runs in the current folder and shows what the module did.
int RunInteractive(const std::string& modulePath, const std::string& setupPath, const std::string& tracePath);

}  // namespace testhost
