#!/usr/bin/env bash
# Refreshes the English catalogue from the texts marked in the window and engine sources, the form,
# and the field table's words for the window (TN26_TRANSLATE_NOOP).
# Entries whose text lupdate no longer finds are kept as vanished, not deleted: look at what
# turned vanished before committing.
set -eu
cd "$(dirname "$0")/.."
/usr/lib/qt6/bin/lupdate -locations relative -source-language zh_CN -target-language en \
  -tr-function-alias QT_TRANSLATE_NOOP+=TN26_TRANSLATE_NOOP \
  src/ui src/device src/protocol/settings_fields.h -ts src/ui/i18n/tn26_en.ts
