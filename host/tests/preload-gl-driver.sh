# Sourced by the host's window tests with the optional GL driver argument.
# Mesa unloads its driver at the end with blocks that only the driver still points at: loaded
# first, it stays, and the leak check of a sanitized host sees them held.
# Only the programs that draw get it (LD_PRELOAD=${gl_driver:-} where they start): every helper
# program a test starts (xdotool, sleep, the picture scripts) would otherwise load the driver and
# its code generator too, at a tenth of a second of processor time each.
gl_driver=
if [ -n "${1:-}" ] && [ -e "$1" ]; then
  gl_driver=$1
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0"
fi
