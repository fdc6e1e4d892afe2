#include "refresh.h"

#include <cstring>

#include "create_path.h"
#include "host_services.h"
#include "os_calls.h"

namespace {

// A name (in the OEM code page) as the file system compares it: trailing dots and spaces
// dropped, in UTF-16; the number of its units. A conversion from the OEM code page gives
// each byte a character of its own, so that no two names become one.
int WideName(const char* name, size_t length, WCHAR* wide) {
  while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' ')) --length;
  if (length == 0) return 0;
  int units = os.MultiByteToWideChar(CP_OEMCP, 0, name, static_cast<int>(length), wide, MAX_PATH);
  return units > 0 ? units : 0;
}

void SendPanelCommand(int32_t command, void* parameter) {
  HostServices.PanelControl(noPanelHandle, command, parameter);
}

}  // namespace

int32_t FindPanelItem(const PanelInfoRecord& panel, const char* path) {
  size_t length = 0;
  while (length < MAX_PATH - 1 && path[length] != 0 && !IsPathSeparator(path[length])) ++length;
  WCHAR wanted[MAX_PATH];
  int wantedUnits = WideName(path, length, wanted);
  if (wantedUnits == 0) return -1;
  for (int32_t i = 0; i < panel.itemCount; ++i) {
    const char* entry = panel.items[i].fileName;
    WCHAR name[MAX_PATH];
    int units = WideName(entry, strnlen(entry, sizeof panel.items[i].fileName - 1), name);
    // Letter case ignored, as by the file system: by the system's own upper-case table.
    if (units > 0 && os.CompareStringOrdinal(name, units, wanted, wantedUnits, TRUE) == CSTR_EQUAL)
      return i;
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
