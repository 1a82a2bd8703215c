#!/usr/bin/env bash
# Refreshes the English catalogue from the texts marked in the window and engine sources and the
# form; the window's field table marks its words with QT_TRANSLATE_NOOP.
# Entries whose text lupdate no longer finds are kept as vanished, not deleted: look at what
# turned vanished before committing.
set -eu
cd "$(dirname "$0")/.."
/usr/lib/qt6/bin/lupdate -locations relative -source-language zh_CN -target-language en \
  src/ui src/device -ts src/ui/i18n/tn26_en.ts
