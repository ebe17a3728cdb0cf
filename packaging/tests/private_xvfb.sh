# Sourced by the package tests. start_private_xvfb FIRST WORK_DIR starts Xvfb
# on the first free display from :FIRST, away from the low numbers a desktop
# would use, and sets `display` (the number) and `xvfb_pid`. Xvfb reports the
# display on a pipe once it accepts clients, and exits if it is taken.
start_private_xvfb() {
  local first=$1 dir=$2 n
  display=
  mkfifo "$dir/displayfd"
  for ((n = first; n < first + 100; ++n)); do
    [[ -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/displayfd" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    read -r display <"$dir/displayfd" || true
    [[ -n $display ]] && return 0
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  cat "$dir/xvfb.log" >&2
  return 1
}
