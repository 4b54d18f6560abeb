#!/usr/bin/env bash
# register-zlib.sh [--winreg PATH] [--root DIR]: records the host's zlib
# (libz.so.1) as the component zlib1x64, so that the PDF writer finds it:
# HKLM\Software\Wendrak Software\Components\zlib1x64, value Path (REG_SZ),
# the library's path in its Z: form. As an installer would, it also records
# the main program's folder as InstallerPath (REG_SZ) under
# HKLM\Software\Wendrak Software\ZizudeDEZ\Settings, where Browse finds
# zizudedez.exe (the print host plays that program). The registry is the one under --root DIR,
# else $WINPLAT_ROOT; the winreg tool is --winreg PATH, else build/bin/winreg.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
winreg=$here/build/bin/winreg
root_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --winreg) winreg=$2; shift 2 ;;
    --root) root_args=(--root "$2"); shift 2 ;;
    *) echo "usage: register-zlib.sh [--winreg PATH] [--root DIR]" >&2; exit 2 ;;
  esac
done
[ -x "$winreg" ] || { echo "register-zlib: no winreg tool at $winreg (build first, or give --winreg)" >&2; exit 1; }

# The dynamic linker's cache names the library of this machine's word size;
# without it, the usual multiarch and library folders are tried.
lib=
if command -v ldconfig >/dev/null 2>&1 || [ -x /sbin/ldconfig ]; then
  ldconfig_cmd=$(command -v ldconfig || echo /sbin/ldconfig)
  want=
  [ "$(uname -m)" = x86_64 ] && want=x86-64
  # awk reads the whole list, so that ldconfig never meets a closed pipe.
  lib=$("$ldconfig_cmd" -p | awk -v want="$want" \
    '$1 == "libz.so.1" && (want == "" || index($0, want)) && found == "" { found = $NF }
     END { print found }')
fi
if [ -z "$lib" ]; then
  multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
  for dir in "/usr/lib/$multiarch" "/lib/$multiarch" /usr/lib64 /usr/lib /lib; do
    if [ -e "$dir/libz.so.1" ]; then lib=$dir/libz.so.1; break; fi
  done
fi
[ -n "$lib" ] && [ -e "$lib" ] || { echo "register-zlib: libz.so.1 not found; install zlib1g" >&2; exit 1; }

zpath="Z:${lib//\//\\}"
"$winreg" "${root_args[@]}" add 'HKLM\Software\Wendrak Software\Components\zlib1x64' \
  /v Path /t REG_SZ /d "$zpath" /f >/dev/null
echo "register-zlib: zlib1x64 = $zpath"
installer='C:\Program Files\Wendrak Software\ZizudeDEZ'
"$winreg" "${root_args[@]}" add 'HKLM\Software\Wendrak Software\ZizudeDEZ\Settings' \
  /v InstallerPath /t REG_SZ /d "$installer" /f >/dev/null
echo "register-zlib: InstallerPath = $installer"
