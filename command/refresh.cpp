#include "refresh.h"

#include <cstring>

#include "create_path.h"
#include "host_services.h"
#include "os_calls.h"
#include "text_buffers.h"

namespace {

// A name as the file system takes it: trailing dots and spaces dropped, and in capitals
// by the platform's rules, so that names differing only in case compare equal.
void FileSystemName(const char* name, size_t length, char* folded) {
  while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' ')) --length;
  CopyChars(folded, MAX_PATH, name, length);
  os.OemToCharA(folded, folded);
  os.CharUpperA(folded);
}

void SendPanelCommand(int32_t command, void* parameter) {
  HostServices.PanelControl(noPanelHandle, command, parameter);
}

}  // namespace

int32_t FindPanelItem(const PanelInfoRecord& panel, const char* path) {
  size_t length = 0;
  while (length < MAX_PATH - 1 && path[length] != 0 && !IsPathSeparator(path[length])) ++length;
  char wanted[MAX_PATH];
  FileSystemName(path, length, wanted);
  if (wanted[0] == 0) return -1;
  for (int32_t i = 0; i < panel.itemCount; ++i) {
    const char* entry = panel.items[i].fileName;
    char folded[MAX_PATH];
    FileSystemName(entry, strnlen(entry, sizeof panel.items[i].fileName - 1), folded);
    if (std::strcmp(folded, wanted) == 0) return i;
  }
  return -1;
}

void RefreshPanels(HANDLE screen, const char* firstCreated) {
  HostServices.RestoreScreenArea(screen);
  SendPanelCommand(UpdateActivePanel, reinterpret_cast<void*>(1));
  PanelInfoRecord panel = {};  // a host that fills less leaves zeros, not stack bytes
  SendPanelCommand(GetActivePanelInfo, &panel);
  PanelRedrawRecord redraw;
  redraw.currentItem = panel.currentItem;
  redraw.topItem = panel.topItem;
  int32_t created = FindPanelItem(panel, firstCreated);
  if (created >= 0) redraw.currentItem = created;
  SendPanelCommand(RedrawActivePanel, &redraw);
  SendPanelCommand(UpdateOtherPanel, reinterpret_cast<void*>(1));
  SendPanelCommand(RedrawOtherPanel, nullptr);
}
