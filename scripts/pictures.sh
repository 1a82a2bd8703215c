#!/usr/bin/env bash
# The README's pictures: the overlay preview of the example profile, the window after start-up in
# both languages, the tool's window with its overlay area during "保存设置", and the demo (the
# tool beside the virtual unit's screen, after "保存设置") taken on a virtual display.
# Usage: scripts/pictures.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
docs="$(cd "$(dirname "$0")/../docs" && pwd)"

if [ "${2:-}" != --on-display ]; then
  bash "$(dirname "$0")/deps.sh" pictures
  "$build/bin/tn26ctl" preview "$docs/example-profile.json" -o "$docs/preview-default.png" \
    --count 1234567 --time "2026-12-16 09:05:07"
  echo "pictures: $docs/preview-default.png"
  # The window after start-up in both languages, taken by the window tests.
  TN26_WINDOW_PICTURE="$docs/window.png" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/ui_window_controls_test" pictureOfTheStartedWindow
  TN26_ENGLISH_WINDOW_PICTURE="$docs/window-en.png" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/ui_english_window_test" pictureOfTheEnglishWindow
  echo "pictures: $docs/window.png $docs/window-en.png"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" --on-display
fi

# The user's own choices (the overlay area hidden, say) stay out of the pictures.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
bash "$(dirname "$0")/demo.sh" "$build" > /dev/null &
demo=$!
stop_demo() {
  kill $(pgrep -P "$demo") 2>/dev/null || true
  wait "$demo" 2>/dev/null || true
  rm -rf "$XDG_CONFIG_HOME"
}
trap stop_demo EXIT

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '视频字符叠加器' 2>/dev/null | head -n 1)" && [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "pictures: the tool's window did not open" >&2
  exit 1
fi
sleep 2
# Enter is "保存设置" wherever the focus is but in the text editor.
xdotool windowfocus --sync "$window" key Return
sleep 1.5  # in the second of the write's two pauses of 1 s: the area shows the step
import -window "$window" "$docs/window-overlay.png"
echo "pictures: $docs/window-overlay.png"
sleep 2.5
import -window root "$docs/demo.png"
echo "pictures: $docs/demo.png"
