# Sourced by the wine test scripts: a private Xvfb display for wine's windows, so that window
# activation and stacking happen as on a desktop. wine's desktop process serves every window of a
# wine session on the display it started with, so the session is restarted around it.

xvfb_pid=
display_before=

# Starts Xvfb on a free display number (Xvfb picks and reports it), exports DISPLAY and restarts
# the wine session on it.
start_private_display() {
  local display
  display_before=${DISPLAY-}
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ xvfb_pid <&3
  read -r display <&3
  export DISPLAY=:$display
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# Ends the wine session and the display, if one runs, and gives DISPLAY back its old value.
stop_private_display() {
  if [[ -n "$xvfb_pid" ]]; then
    wineserver -k 2>/dev/null || true
    wineserver -w
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    if [[ -n "$display_before" ]]; then export DISPLAY=$display_before; else unset DISPLAY; fi
  fi
}
