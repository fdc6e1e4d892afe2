/*
 * Passes each host call straight on, except that opening first asks about the active panel and
 * branches on its plugin field.
 */
#include "exports.h"

#include "host_services.h"
#include "key_handoff.h"
#include "make_folder.h"
#include "startup.h"

void WINAPI SetStartupInfo(const StartupRecord* record) { ReadStartupInfo(record); }

void WINAPI GetPluginInfo(PluginInfoRecord* info) { FillPluginInfo(info); }

HANDLE WINAPI OpenPlugin(int32_t, int32_t) {
  // Zeroed so that a query that fills in nothing leads to RunMakeFolder.
  PanelInfoRecord panel = {};
  HostServices.PanelControl(noPanelHandle, GetActivePanelInfo, &panel);
  if (panel.plugin != 0)
    HandOverToHost();
  else
    RunMakeFolder();
  return noPanelHandle;
}
