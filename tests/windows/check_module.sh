#!/usr/bin/env bash
# check_module.sh DLL: it exports PlugInMain alone, needs only Windows' own DLLs, and holds no
# HTTP, TLS or stand-in code.
set -euo pipefail

objdump=x86_64-w64-mingw32-objdump
exports=$($objdump -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
  on && NF == 0 { on = 0 } on { print $NF }')
if [[ $exports != PlugInMain ]]; then
  echo "exports: $exports"
  exit 1
fi

libraries=$($objdump -p "$1" | awk '/DLL Name:/ { print tolower($3) }')
foreign=$(grep -vxE 'bcrypt\.dll|kernel32\.dll|user32\.dll|msvcrt\.dll' <<<"$libraries" || true)
if [[ $foreign ]]; then
  echo "needs: $foreign"
  exit 1
fi

! x86_64-w64-mingw32-nm --demangle "$1" | grep -E ' (curl_|SSL_)|httplib::|standin::'
