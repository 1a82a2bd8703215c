#pragma once

#include <QLocale>

namespace ui {

// English when the locale's language is English (LANG=en_*), otherwise the Chinese source texts;
// Qt's own texts (dialogs, buttons, menus) follow the same choice. Replaces the language chosen
// before; windows made afterwards show it. True when English is on.
bool UseLanguage(const QLocale& locale);

}  // namespace ui
