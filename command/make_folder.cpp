#include "make_folder.h"

#include "dialog.h"
#include "host_services.h"
#include "language.h"
#include "refresh.h"
#include "request_hooks.h"
#include "startup.h"

namespace {

const char emptyText[] = "";

// What the command tells of each verdict: a one-line warning, or none where the request
// goes on to its refresh. A text that names no folder is an empty request, as one that
// names folders which all exist: it ends in a refresh, without a word.
const int32_t verdictWarnings[] = {
    noWarning,           // TextAccepted
    MsgNestedBraces,     // TextNestedBraces
    MsgUnbalancedBrace,  // TextUnbalancedBrace
    MsgNameTooLong,      // TextTooLong
    noWarning,           // TextNamesNothing
};
static_assert(sizeof verdictWarnings / sizeof verdictWarnings[0] == TextVerdictCount,
              "a warning, or none, for every verdict");

// A one-line warning: an empty title, the line and the button.
void ShowWarning(int32_t line) {
  const char* items[3] = {emptyText, MessageText(line), MessageText(MsgOk)};
  HostServices.ShowMessage(HostServices.moduleNumber, MsgFlagWarning, nullptr, items, 3, 1);
}

}  // namespace

int32_t VerdictWarning(TextVerdict verdict) { return verdictWarnings[verdict]; }

void RunMakeFolder() {
  DialogItemRecord items[3];
  char* text = ShowMakeFolderDialog(items);
  if (text == nullptr || text[0] == 0) return;

  HANDLE screen = HostServices.SaveScreenArea(0, 0, -1, -1);
  Request request;
  CommandProgress progress;
  SetCommandHooks(&request, &progress);
  int32_t warning = VerdictWarning(MakeFolders(&request, text, createUppercase != 0,
                                               createCapitalized != 0));
  if (warning != noWarning) {
    ShowWarning(warning);
    HostServices.RestoreScreenArea(screen);
    return;
  }
  ShowFailureSummary(&request);
  RefreshPanels(screen, request.firstCreated);
}
