#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest: quietly, with no display, and with its lines ending
# as on Linux, so that the tests' names can be read from its output.
set -o pipefail
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=} DISPLAY=
wine "$@" | tr -d '\r'
