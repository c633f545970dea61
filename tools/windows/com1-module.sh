# Sourced by the wine test scripts: the native virtual module on a pty, reached in wine as COM1
# through the link $rig/COM1 (see wine-prefix). Needs $sim (the native virtual module) and $rig.

module_pid=

# Starts the module with the given options, its first output line (the pty) in `out`, and points
# COM1 at it. Fails when the module prints no pty.
start_com1_module() {
  local out=$1
  shift
  rm -f "$out"
  "$sim" --quiet "$@" >"$out" &
  module_pid=$!
  for _ in $(seq 1 100); do
    [[ -s "$out" ]] && break
    sleep 0.05
  done
  local pty
  pty=$(head -n1 "$out")
  [[ -n "$pty" ]] || { echo "$(basename "$0"): the virtual module did not start" >&2; return 1; }
  ln -sfn "$pty" "$rig/COM1"
}

# Ends the module, if one runs.
stop_com1_module() {
  if [[ -n "$module_pid" ]]; then
    kill "$module_pid" 2>/dev/null || true
    wait "$module_pid" 2>/dev/null || true
    module_pid=
  fi
}

# COM1 leads nowhere again: no later test finds a pty that has gone.
release_com1() { ln -sfn /nonexistent "$rig/COM1"; }
