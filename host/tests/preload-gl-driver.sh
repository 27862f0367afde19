# Sourced by the host's window tests with the optional GL driver argument.
# Mesa unloads its driver at the end with blocks that only the driver still points at: loaded
# first, it stays, and the leak check of a sanitized host sees them held.
if [ -n "${1:-}" ] && [ -e "$1" ]; then
  export LD_PRELOAD=$1
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0"
fi
