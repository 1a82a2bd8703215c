#include "language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace ui {

bool UseLanguage(const QLocale& locale) {
    static QTranslator english;
    QCoreApplication::removeTranslator(&english);
    if (locale.language() != QLocale::English) {
        return false;
    }
    if (!english.load(QStringLiteral(":/i18n/tn26_en.qm"))) {
        qWarning("the English catalogue :/i18n/tn26_en.qm is missing from the program");
        return false;
    }
    return QCoreApplication::installTranslator(&english);
}

}  // namespace ui
