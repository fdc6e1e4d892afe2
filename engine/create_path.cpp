#include "create_path.h"

#include "host_services.h"
#include "text_buffers.h"

char firstCreated[MAX_PATH];

namespace {

bool IsBlank(const char* path) {
  for (; *path != 0; ++path)
    if (*path != ' ') return false;
  return true;
}

void RememberFirst(const char* created) {
  if (firstCreated[0] == 0) CopyText(firstCreated, sizeof firstCreated, created);
}

// Shows one failure; the thread's last-error value must still hold its code.
void ReportFailure(const char* name) {
  char shown[MAX_PATH] = "";
  CopyText(shown, sizeof shown, name[0] == 0 ? "\"\"" : name);
  const char* items[4];
  items[0] = MessageText(MsgErrorTitle);
  items[1] = MessageText(MsgCreateFailed);
  items[2] = shown;
  items[3] = MessageText(MsgOk);
  HostServices.ShowMessage(HostServices.moduleNumber, MsgFlagWarning | MsgFlagSystemError,
                           nullptr, items, 4, 1);
}

// A folder along the path: one that exists already passes in silence.
void CreateParent(const char* prefix) {
  if (CreateDirectoryA(prefix, nullptr)) {
    RememberFirst(prefix);
    return;
  }
  DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS) return;
  SetLastError(code);
  ReportFailure(prefix);
}

}  // namespace

void CreatePath(char* path) {
  if (IsBlank(path)) return;
  for (char* at = path; *at != 0; ++at) {
    if (*at != '\\') continue;
    *at = 0;
    CreateParent(path);
    *at = '\\';
  }
  if (CreateDirectoryA(path, nullptr))
    RememberFirst(path);
  else
    ReportFailure(path);
}
