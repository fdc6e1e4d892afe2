#!/usr/bin/env bash
# dorvik.exe is a 32-bit console program that imports only system DLLs.
set -euo pipefail
exe=$1
status=0
grep -q 'file format pei-i386' <<<"$(i686-w64-mingw32-objdump -f "$exe")" ||
  { echo "not an i386 image"; status=1; }
grep -q 'Subsystem.*0003' <<<"$(i686-w64-mingw32-objdump -p "$exe")" ||
  { echo "not a console program"; status=1; }
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
while read -r name; do
  case "${name,,}" in
    kernel32.dll|user32.dll|advapi32.dll|msvcrt.dll) ;;
    *) echo "imports a DLL that is not the system's: $name"; status=1 ;;
  esac
done <<<"$imports"
[ $status = 0 ] && echo "imports: $(tr '\n' ' ' <<<"$imports")"
exit $status
