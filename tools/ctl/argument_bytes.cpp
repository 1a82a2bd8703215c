#include "argument_bytes.h"

#include <QByteArray>

#include "storage/shown_text.h"

namespace ctl {

namespace {

// The bytes as a reader can tell them: ASCII as it is (escaped where the terminal would act on
// it), every other byte as "\xNN".
QString ShownBytes(const QByteArray& bytes) {
    QString shown;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        shown += code < 0x80 ? storage::ShownText(QString(QChar(code)))
                             : QStringLiteral("\\x%1").arg(code, 2, 16, QChar(u'0'));
    }
    return shown;
}

}  // namespace

QString NotUtf8Refusal(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (QString::fromUtf8(argument).toUtf8() != argument) {
            return QStringLiteral(
                       "\"%1\" is not UTF-8: a name that is not is refused rather than taken for "
                       "another; rename the file or folder")
                .arg(ShownBytes(argument));
        }
    }
    return {};
}

}  // namespace ctl
