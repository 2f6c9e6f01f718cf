# An X server of a script's own, and a window manager on it. Source this file; it defines
#   start_xvfb LOG     starts Xvfb, 1280 x 1024 at 24 bits, on a display number it picks
#                      itself, its output in LOG; sets xvfb_pid and exports DISPLAY. Returns 1
#                      if the server ended or did not take connections within 10 s.
#   start_openbox LOG  starts openbox on DISPLAY with the packaged configuration (the user's
#                      could bind other keys), its output in LOG; sets openbox_pid. Returns 1
#                      if it did not manage the screen within 10 s.
#   isolate_from_session DIR
#                      leaves nothing of the user's session to steer Qt, openbox or Wine
#                      (Wayland, the platform, scaling, style, fonts, logging, language):
#                      LANG is C.UTF-8, and the configuration and runtime folders are new
#                      ones under DIR.
# Stopping them is the caller's: it knows what else it has to stop first.

start_xvfb() {  # LOG
    local display_file
    display_file=$(mktemp) || return 1
    # Xvfb writes the display's number to the descriptor once it accepts connections.
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$display_file" \
        >"$1" 2>&1 &
    xvfb_pid=$!
    local tries
    for ((tries = 100; tries > 0; tries--)); do
        [[ -s "$display_file" ]] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
        sleep 0.1
    done
    local number
    number=$(tr -d '[:space:]' <"$display_file")
    rm -f "$display_file"
    [[ -n "$number" ]] || return 1
    export DISPLAY=":$number"
}

start_openbox() {  # LOG
    local config=()
    [[ -f /etc/xdg/openbox/rc.xml ]] && config=(--config-file /etc/xdg/openbox/rc.xml)
    openbox --sm-disable "${config[@]}" >"$1" 2>&1 &
    openbox_pid=$!
    local tries
    for ((tries = 100; tries > 0; tries--)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}

isolate_from_session() {  # DIR
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
        QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORMTHEME \
        QT_LOGGING_RULES LC_ALL LANGUAGE
    export LANG=C.UTF-8
    export XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/runtime"
    mkdir -p "$XDG_CONFIG_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
