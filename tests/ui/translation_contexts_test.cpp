#include "ui/program/translation_contexts.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The contexts a catalogue holds, sorted.
QStringList ContextsOf(const QString& catalogue) {
    QFile file(catalogue);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("<cannot read %1>").arg(catalogue)};
    }
    QStringList contexts;
    const QRegularExpression name(QStringLiteral("<context>\\s*<name>([^<]*)</name>"));
    for (const QRegularExpressionMatch& match :
         name.globalMatch(QString::fromUtf8(file.readAll()))) {
        contexts << match.captured(1);
    }
    contexts.sort();
    return contexts;
}

QStringList Constants() {
    QStringList contexts;
    for (std::string_view context : ui::kTranslationContexts) {
        contexts << QString::fromLatin1(context.data(), static_cast<qsizetype>(context.size()));
    }
    contexts.sort();
    return contexts;
}

}  // namespace

// Every text is marked in one of the contexts the window translates with: a mistyped context
// would put a text where no translation call looks for it.
class TranslationContextsTest : public QObject {
    Q_OBJECT

  private slots:
    void theSourcesMarkTextsOnlyInTheWindowsContexts() {
        QTemporaryDir dir;
        const QString catalogue = dir.filePath(QStringLiteral("marked.ts"));
        const QString source = QStringLiteral(TN26_SOURCE_DIR);
        QProcess lupdate;
        lupdate.setWorkingDirectory(source);
        lupdate.start(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate"),
                      {QStringLiteral("-silent"), QStringLiteral("src/ui"),
                       QStringLiteral("src/device"), QStringLiteral("-ts"), catalogue});
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        QCOMPARE(ContextsOf(catalogue), Constants());
    }

    void theCataloguesContextsAreTheWindows() {
        QCOMPARE(ContextsOf(QStringLiteral(TN26_SOURCE_DIR "/src/ui/i18n/tn26_en.ts")),
                 Constants());
    }
};

QTEST_MAIN(TranslationContextsTest)
#include "translation_contexts_test.moc"
