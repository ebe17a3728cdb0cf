#!/usr/bin/env bash
# Start-up of the built program where it cannot show its window normally:
# no display at all, a display that does not answer, and no Japanese font.
set -u
velorin="$1"
fail=0
check() {  # name, condition result
  if [[ "$2" == ok ]]; then echo "ok: $1"; else echo "FAIL: $1 ($2)"; fail=1; fi
}

for display in "" ":997"; do
  err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" timeout 20 "$velorin" 2>&1 >/dev/null)
  status=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [[ $status -ne 0 && $status -ne 124 && $lines -eq 1 && "$err" == *"display"* ]]; then
    check "display '$display' refused in one line" ok
  else
    check "display '$display' refused in one line" "status $status, output: $err"
  fi
done

# A Wayland session whose compositor does not answer, natively or by the
# user's choice: one line, no abort.
runtime=$(mktemp -d)
for platform in "" wayland; do
  err=$(env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=velorin-no-such-compositor \
        XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM="$platform" timeout 20 "$velorin" 2>&1 >/dev/null)
  status=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [[ $status -eq 1 && $lines -eq 1 && "$err" == *"Wayland compositor"* ]]; then
    check "absent compositor (platform '$platform') refused in one line" ok
  else
    check "absent compositor (platform '$platform') refused in one line" "status $status, output: $err"
  fi
done
rmdir "$runtime"

# A fontconfig that knows no fonts at all: the program must still start and
# say which font it uses instead.
conf=$(mktemp)
cachedir=$(mktemp -d)
trap 'rm -rf "$conf" "$cachedir"' EXIT
cat >"$conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$cachedir</dir><cachedir>$cachedir</cachedir></fontconfig>
XML
err=$(QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE="$conf" timeout 5 "$velorin" 2>&1 >/dev/null)
status=$?
if [[ $status -eq 124 && "$err" == *"no Japanese gothic font installed"* ]]; then
  check "starts without a Japanese font and says so" ok
else
  check "starts without a Japanese font and says so" "status $status, output: $err"
fi
# On a Japanese desktop fontconfig names the fonts in Japanese ("IPA Pゴシック");
# the installed gothic font must still be found, not replaced by a fallback.
gothic=$(fc-match -f '%{file}' IPAPGothic 2>/dev/null)
if [[ "$gothic" == *ipagp* ]]; then
  cat >"$conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$(dirname "$gothic")</dir><cachedir>$cachedir</cachedir></fontconfig>
XML
  err=$(LANG=ja_JP.UTF-8 LC_ALL= QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE="$conf" timeout 5 "$velorin" 2>&1 >/dev/null)
  status=$?
  if [[ $status -eq 124 && "$err" != *"no Japanese gothic font"* ]]; then
    check "finds the gothic font under a Japanese locale" ok
  else
    check "finds the gothic font under a Japanese locale" "status $status, output: $err"
  fi
else
  echo "skip: IPAPGothic is not installed"
fi
exit $fail
