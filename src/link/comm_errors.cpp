/*
 * Turns a communication error number into its message through a hash built on first use. A number
 * without an entry comes back as its own digits, so the caller gets some text for every number.
 */
#include "comm_errors.h"

#include <QHash>

namespace seriallink {

namespace {

// Returns a reference to the one static table, so the strings are built a single time and later
// calls just look them up.
const QHash<int, QString>& MessageTable() {
    // Keys must be unique across the literal numbers and the named constants: with a repeated key,
    // QHash keeps the later entry and the earlier message is lost without a warning. Entries
    // wrapped in QT_TRANSLATE_NOOP are marked for translation but stored as source text. The
    // messages for failed port openings also stand in device::PortErrors(), so a change of wording
    // here has to be made there too, or the two lookups disagree.
    static const QHash<int, QString> table{
        {1, QStringLiteral(QT_TRANSLATE_NOOP("Message", "发送字符"))},
        {7, QStringLiteral("EOF")},
        {1006, QStringLiteral(QT_TRANSLATE_NOOP("Message", "端口溢出"))},
        {1008, QStringLiteral(QT_TRANSLATE_NOOP("Message", "接收缓冲区溢出"))},
        {kPortOpened, QStringLiteral("Operation not valid while the port is opened")},
        {8001, QStringLiteral("Timeout value must be greater than zero")},
        {kNoSuchPort, QStringLiteral(QT_TRANSLATE_NOOP("Message", "该串口不存在！"))},
        {8003, QStringLiteral("Property available only at run time")},
        {8004, QStringLiteral("Property is read only at runtime")},
        {kPortInUse, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口已被占用"))},
        {8006, QStringLiteral("The device identifier is invalid or unsupported")},
        {8007, QStringLiteral("The Device 's baud rate is unsupported")},
        {8008, QStringLiteral("The specified byte size is invalid")},
        {8009, QStringLiteral("The default parameters are in error")},
        {kHardwareUnavailable,
         QStringLiteral("The hardware is not available (locked by another device)")},
        {8011, QStringLiteral("The function cannot allocate the queues")},
        {8012, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口还没打开，先选好波特率！"))},
        {kAlreadyOpen, QStringLiteral("The device is already open")},
        {8014, QStringLiteral("Could not enable comm notification")},
        {kCommStateFailed, QStringLiteral("Could not set comm state")},
        {8016, QStringLiteral("Could not set comm event mask")},
        {kPortNotOpen, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口尚未打开!"))},
        {8019, QStringLiteral("Device busy")},
        {8020, QStringLiteral("Error reading comm device")},
        {kPermissionDenied,
         QStringLiteral(QT_TRANSLATE_NOOP("Message",
                                          "没有权限打开该串口。Linux 用户请把自己加入 dialout 组"
                                          "（sudo usermod -aG dialout 用户名），然后重新登录。"))},
        {kServerRefused, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口服务器拒绝连接"))},
        {kServerUnreachable, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口服务器没有应答"))},
        {kNegotiationFailed,
         QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口服务器没有完成串口参数设置"))},
        {kLineRefused, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口服务器拒绝了串口参数"))},
        {kServerClosed, QStringLiteral(QT_TRANSLATE_NOOP("Message", "串口服务器关闭了连接"))},
        {kNameNotResolved,
         QStringLiteral(QT_TRANSLATE_NOOP("Message", "无法解析串口服务器的名称"))},
    };
    return table;
}

}  // namespace

QString CommErrorMessage(int errorNumber) {
    // The fallback is built on every call, even when the number is found. If 42 has no entry, the
    // result is "42". The text is returned untranslated, as the table holds it.
    return MessageTable().value(errorNumber, QString::number(errorNumber));
}

}  // namespace seriallink
