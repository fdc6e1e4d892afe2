#!/usr/bin/env bash
# The DLL exports exactly its three entry points by undecorated name and imports only
# system DLLs.
set -euo pipefail
dll=$1
dump=$(i686-w64-mingw32-objdump -p "$dll")
status=0

grep -q '^architecture: i386' <<<"$(i686-w64-mingw32-objdump -f "$dll")" ||
  { echo "not an i386 image"; status=1; }

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
  sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
expected="GetPluginInfo OpenPlugin SetStartupInfo "
if [ "$exports" != "$expected" ]; then
  echo "exports: '$exports', expected '$expected'"
  status=1
fi

while read -r name; do
  case "${name,,}" in
    kernel32.dll|user32.dll|advapi32.dll|msvcrt.dll) ;;
    *) echo "imports a DLL that is not the system's: $name"; status=1 ;;
  esac
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump")

[ $status = 0 ] && echo "exports: $exports; imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
exit $status
