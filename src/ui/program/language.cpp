#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {

// Qt's own texts (the file dialog, a message box's buttons, the editors' menus) in the window's
// language: Chinese from the system's Qt catalogue; English is Qt's own.
void UseQtTexts(bool english) {
    static QTranslator chinese;
    QCoreApplication::removeTranslator(&chinese);
    if (english) {
        return;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!chinese.load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qWarning(
            "Qt's Chinese texts (qtbase_zh_CN.qm) are missing from %s: the file dialog and "
            "the buttons stay English",
            qPrintable(folder));
        return;
    }
    QCoreApplication::installTranslator(&chinese);
}

}  // namespace

bool UseLanguage(const QLocale& locale) {
    static QTranslator english;
    QCoreApplication::removeTranslator(&english);
    const bool wantsEnglish = locale.language() == QLocale::English;
    UseQtTexts(wantsEnglish);
    if (!wantsEnglish) {
        return false;
    }
    if (!english.load(QStringLiteral(":/i18n/tn26_en.qm"))) {
        qWarning("the English catalogue :/i18n/tn26_en.qm is missing from the program");
        return false;
    }
    return QCoreApplication::installTranslator(&english);
}

}  // namespace ui
