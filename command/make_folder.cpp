#include "make_folder.h"

#include "dialog.h"
#include "host_services.h"
#include "input_checks.h"
#include "language.h"
#include "refresh.h"
#include "request_hooks.h"

namespace {

const char emptyText[] = "";

// The items of each one-line warning: an empty title, then the line and the button,
// filled in on a copy when it is shown.
const char* const nestedBracesItems[3] = {emptyText, nullptr, nullptr};
const char* const unbalancedBraceItems[3] = {emptyText, nullptr, nullptr};
const char* const nameTooLongItems[3] = {emptyText, nullptr, nullptr};

void ShowWarning(const char* const* warningItems, int32_t line) {
  const char* items[3] = {warningItems[0], MessageText(line), MessageText(MsgOk)};
  HostServices.ShowMessage(HostServices.moduleNumber, MsgFlagWarning, nullptr, items, 3, 1);
}

}  // namespace

void RunMakeFolder() {
  DialogItemRecord items[3];
  char* text = ShowMakeFolderDialog(items);
  if (text == nullptr || text[0] == 0) return;

  HANDLE screen = HostServices.SaveScreenArea(0, 0, -1, -1);
  TypedTextScan scan = ScanTypedText(text);
  if (scan.nestedBraces || scan.unbalancedBrace) {
    ShowWarning(scan.nestedBraces ? nestedBracesItems : unbalancedBraceItems,
                scan.nestedBraces ? MsgNestedBraces : MsgUnbalancedBrace);
    HostServices.RestoreScreenArea(screen);
    return;
  }
  if (!scan.hasCapital) ApplyNameCase(text);

  Request request;
  CommandProgress progress;
  SetCommandHooks(&request, &progress);
  if (MakeFolders(&request, text) == TextTooLong) {
    ShowWarning(nameTooLongItems, MsgNameTooLong);
    HostServices.RestoreScreenArea(screen);
    return;
  }
  ShowFailureSummary(&request);
  RefreshPanels(screen, request.firstCreated);
}
