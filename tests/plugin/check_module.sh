#!/usr/bin/env bash
# check_module.sh MODULE: it exports PlugInMain alone, and holds no HTTP, TLS or stand-in code. It
# may need the system's libcrypto, for digests, but not its TLS.
set -euo pipefail

exports=$(nm --dynamic --defined-only --format=just-symbols "$1")
if [[ $exports != PlugInMain ]]; then
  echo "exports: $exports"
  exit 1
fi

libraries=$(readelf --dynamic "$1" | grep NEEDED)
symbols=$(nm --demangle "$1")
! grep -iE 'curl|libssl|tls|httplib' <<<"$libraries" &&
  ! grep -E ' (curl_|SSL_)|httplib::|standin::' <<<"$symbols"
