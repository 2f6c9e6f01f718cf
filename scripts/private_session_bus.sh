#!/usr/bin/env bash
# Runs COMMAND on a session bus of its own, with a runtime folder of its own. The
# accessibility bus the session starts puts its socket in the runtime folder (or in
# ~/.cache/at-spi/ without one), so two tests on the shared folder would take each other's.
#
#   scripts/private_session_bus.sh COMMAND [ARG...]
#
# Exits with COMMAND's status.
set -euo pipefail

runtime=$(mktemp -d /tmp/session_bus.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@"
