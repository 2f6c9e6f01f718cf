#!/usr/bin/env bash
# Makes or updates a private Wine prefix for running the Windows build: the unit tests, the
# end-to-end test and `make run-win32` each use one under their build folder, never ~/.wine.
# Usage: scripts/wine_prefix.sh PREFIX
#
# Idempotent: the prefix is created once (wineboot), and the settings below are imported
# again only when they differ from the ones the prefix last got. Needs no display.
set -euo pipefail

if [[ $# -ne 1 || -z "$1" ]]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
if [[ "$prefix" == "$(realpath -m "${HOME:-/nonexistent}/.wine")" ]]; then
  echo "wine_prefix.sh: refusing to touch the user's own prefix $prefix" >&2
  exit 2
fi

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# Neither the .NET nor the HTML engine is used; without this wineboot offers to download them.
# winemenubuilder would copy the prefix's Start-menu shortcuts into the user's own desktop
# menus, outside the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# Decorated=N: Wine draws the frame itself, so the X window is the whole outer window and a
#   form's outer rectangle is what the program asked for, whatever the window manager.
# ShowCrashDialog=0: a crash ends the process instead of waiting for someone to click.
# Audio="": no sound driver to look for on a machine without one.
# DllOverrides: the engines and winemenubuilder stay off for every program run in the prefix.
settings=$(cat <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"=""

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""
EOF
)

if [[ ! -f "$prefix/system.reg" ]]; then
  echo "wine_prefix.sh: creating $prefix"
  mkdir -p "$(dirname "$prefix")"
  wineboot -i >/dev/null 2>&1 || { echo "wine_prefix.sh: wineboot failed for $prefix" >&2; exit 1; }
  wineserver -w
fi

# Wine's own fonts (fonts-wine: Marlett for the frame's buttons, MS Sans Serif, Tahoma) are
# what a stock Windows has; this Wine looks for them at a path it cannot resolve
# (Z:\usr\share\wine\../fonts), so the prefix's font folder links to them instead.
wine_fonts=/usr/share/wine/fonts
if [[ -d "$wine_fonts" ]]; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  for font in "$wine_fonts"/*; do
    target="$prefix/drive_c/windows/Fonts/$(basename "$font")"
    [[ -e "$target" ]] || ln -s "$font" "$target"
  done
fi

stamp="$prefix/project-settings.reg"
if [[ ! -f "$stamp" ]] || [[ "$(cat "$stamp")" != "$settings" ]]; then
  reg_file="$prefix/drive_c/project-settings.reg"
  printf '%s\n' "$settings" | sed 's/$/\r/' >"$reg_file"
  wine regedit /S 'C:\project-settings.reg' >/dev/null 2>&1 ||
    { echo "wine_prefix.sh: importing the settings into $prefix failed" >&2; exit 1; }
  wineserver -w
  rm -f "$reg_file"
  printf '%s' "$settings" >"$stamp"
fi
