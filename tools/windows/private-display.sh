# Sourced by the wine test scripts: a private Xvfb display for wine's windows, so that window
# activation and stacking happen as on a desktop. wine's desktop process serves every window of a
# wine session on the display it started with, so a session starts and ends around it. Sessions
# are left to end by themselves (wineserver -w): a killed server prints all its objects.

xvfb_pid=
display_before=

# Starts Xvfb on a free display number (Xvfb picks and reports it) with a screen of the given size
# (1280x1024 unless given), exports DISPLAY and waits for the wine session before to end, so that
# the next one starts on it.
start_private_display() {
  local display
  display_before=${DISPLAY-}
  exec 3< <(Xvfb -displayfd 1 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ xvfb_pid <&3
  read -r display <&3
  export DISPLAY=:$display
  end_wine_session
  start_quiet_wine_session
}

# Starts the next wine session's server with its output discarded: a server writes to the error
# output of whoever started it, and at its end it lists every object it still holds, thousands
# of lines (wine 8), as it did under the tests' first `wine reg` calls before.
start_quiet_wine_session() {
  wineserver -p3 </dev/null >/dev/null 2>&1
}

# Waits for the wine session to end once its programs have; ends it where it does not.
end_wine_session() {
  timeout 30 wineserver -w || { wineserver -k 2>/dev/null || true; wineserver -w; }
}

# Ends the wine session and the display, if one runs, and gives DISPLAY back its old value.
stop_private_display() {
  if [[ -n "$xvfb_pid" ]]; then
    # The display first: wine's desktop process on it keeps the session alive until it goes.
    kill "$xvfb_pid" 2>/dev/null || true
    end_wine_session
    xvfb_pid=
    if [[ -n "$display_before" ]]; then export DISPLAY=$display_before; else unset DISPLAY; fi
  fi
}
