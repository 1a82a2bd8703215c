/*
 * Keeps one table of the errors that can stop a port from opening and answers lookups by error
 * number from it. PortErrors() builds the table on first use, and FindPortError() searches it. The
 * three text functions go through that search, so they agree on which numbers are known, and each
 * has its own fallback for the others.
 */
#include "port_errors.h"

#include <QCoreApplication>

#include "link/comm_errors.h"
#include "link/network_line.h"

namespace device {

const std::vector<PortError>& PortErrors() {
    using namespace seriallink;
    // Built once, on the first call. It is a run-time vector because two rows put the connect
    // limit into their text with std::to_string. Codes may repeat: "busy" stands in two rows and
    // "network" in three, so a code does not lead back to a single number.
    static const std::vector<PortError> table{
        {kNoSuchPort, "no_port", QT_TRANSLATE_NOOP("Message", "该串口不存在！"), "no such port"},
        {kPortInUse, "busy", QT_TRANSLATE_NOOP("Message", "串口已被占用"),
         "port held by another program"},
        {kHardwareUnavailable, "port_failed",
         "The hardware is not available (locked by another device)", "the device failed to open"},
        {kAlreadyOpen, "busy", "The device is already open", "the device is already open"},
        {kCommStateFailed, "not_serial", "Could not set comm state",
         "not a serial port: it takes no line settings"},
        {kPermissionDenied, "permission",
         QT_TRANSLATE_NOOP("Message",
                           "没有权限打开该串口。Linux 用户请把自己加入 dialout 组"
                           "（sudo usermod -aG dialout 用户名），然后重新登录。"),
         "permission refused"},
        {kServerRefused, "network", QT_TRANSLATE_NOOP("Message", "串口服务器拒绝连接"),
         "the serial server refused the connection"},
        {kServerUnreachable, "network", QT_TRANSLATE_NOOP("Message", "串口服务器没有应答"),
         "no connection to the serial server within " + std::to_string(kServerConnectLimitMs) +
             " ms"},
        {kNegotiationFailed, "network",
         QT_TRANSLATE_NOOP("Message", "串口服务器没有完成串口参数设置"),
         "the serial server did not complete the line settings (RFC 2217)"},
        {kLineRefused, "line_refused", QT_TRANSLATE_NOOP("Message", "串口服务器拒绝了串口参数"),
         "the serial server refused the line settings (RFC 2217)"},
        {kServerClosed, "closed", QT_TRANSLATE_NOOP("Message", "串口服务器关闭了连接"),
         "the serial server closed the connection"},
        {kNameNotResolved, "not_resolved", QT_TRANSLATE_NOOP("Message", "无法解析串口服务器的名称"),
         "the serial server's name could not be resolved within " +
             std::to_string(kServerConnectLimitMs) + " ms"},
    };
    return table;
}

const PortError* FindPortError(int number) {
    for (const PortError& row : PortErrors()) {
        if (row.number == number) {
            // Points into the static table, which is never changed after it is built, so the
            // pointer stays good and the caller must not delete it.
            return &row;
        }
    }
    return nullptr;
}

QString PortErrorMessage(int number) {
    const PortError* row = FindPortError(number);
    // QT_TRANSLATE_NOOP only marks a text for translation, so this returns the source text;
    // looking up the translation is left to the caller.
    return row != nullptr ? QString::fromUtf8(row->windowText) : QString::number(number);
}

std::string PortErrorText(int number) {
    const PortError* row = FindPortError(number);
    return row != nullptr ? row->lineText
                          : "port not opened (error " + std::to_string(number) + ")";
}

std::string PortErrorCode(int number) {
    const PortError* row = FindPortError(number);
    // An unknown number shares its code with the kHardwareUnavailable row; only the text from
    // PortErrorText() tells them apart, for example "port not opened (error 8017)".
    return row != nullptr ? row->code : "port_failed";
}

}  // namespace device
