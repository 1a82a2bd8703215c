/*
 * Puts a failed read or store of a file into one sentence, and builds the port table from the
 * stored ports file and the system's ports. StoredFileMessage picks the sentence by the action and
 * takes the reason from StoredFileReason, which falls back on the system's error number where the
 * kind of problem says too little.
 */
#include "stored_file_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "link/system_ports.h"
#include "ui/program/translation_contexts.h"

namespace ui {

namespace {

using storage::FileProblem;

QString Words(const char* source) {
    return QCoreApplication::translate(kMessageContext, source);
}

// The system's words follow the system's language, not the window's: the common reasons are the
// window's own.
QString SystemReason(int error) {
    // Works on the number saved in the failure, not on errno, which later calls may have changed
    // by the time the message is made.
    switch (error) {
        case ENOENT:
            return Words(QT_TRANSLATE_NOOP("Message", "文件不存在"));
        case EACCES:
        case EPERM:
            return Words(QT_TRANSLATE_NOOP("Message", "没有访问权限"));
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

}  // namespace

QString StoredFileReason(const storage::FileFailure& failure) {
    // Without a default case the compiler can warn when a new problem has no words; SystemError
    // leaves the switch for the return below it.
    switch (failure.problem) {
        case FileProblem::Link:
            return Words(QT_TRANSLATE_NOOP("Message", "它是符号链接"));
        case FileProblem::Directory:
            return Words(QT_TRANSLATE_NOOP("Message", "它是文件夹"));
        case FileProblem::Fifo:
            return Words(QT_TRANSLATE_NOOP("Message", "它是管道"));
        case FileProblem::Device:
            return Words(QT_TRANSLATE_NOOP("Message", "它是设备"));
        case FileProblem::OtherKind:
            return Words(QT_TRANSLATE_NOOP("Message", "它不是普通文件"));
        case FileProblem::TooLarge:
            return Words(QT_TRANSLATE_NOOP("Message", "它超过%1字节，已损坏"))
                .arg(failure.sizeLimit);
        case FileProblem::ReadOnly:
            return Words(QT_TRANSLATE_NOOP("Message", "文件是只读的"));
        case FileProblem::FolderLocked:
            // Names the folder, not the file: "/opt/tool/ports.txt" with EACCES gives “/opt/tool”
            // and 没有访问权限 in the brackets.
            return Words(QT_TRANSLATE_NOOP("Message", "文件夹“%1”不允许新建文件（%2）"))
                .arg(QDir::toNativeSeparators(QFileInfo(failure.path).absolutePath()),
                     SystemReason(failure.systemError));
        case FileProblem::SystemError:
            break;
    }
    return SystemReason(failure.systemError);
}

QString StoredFileMessage(const storage::FileFailure& failure) {
    const QString path = QDir::toNativeSeparators(failure.path);
    if (failure.action == storage::FileFailure::Action::Store) {
        // Both values go into a single arg() call, so a "%2" inside the path is not mistaken for
        // the place of the reason.
        return Words(QT_TRANSLATE_NOOP("Message", "无法保存文件“%1”：%2"))
            .arg(path, StoredFileReason(failure));
    }
    return Words(QT_TRANSLATE_NOOP("Message", "无法读取文件“%1”：%2。本次使用默认设置。"))
        .arg(path, StoredFileReason(failure));
}

seriallink::PortTable PortTableOfFolder(const QString& folder, PortsFileOutcome& outcome) {
    const storage::ReadResult read =
        storage::StoredFiles(folder).load(storage::StoredFile::PortTable);
    outcome.failure = read.failure;
    // With no content read, an empty text is parsed instead, and the system's ports are still
    // merged in; the failure travels in the outcome and does not stop the call.
    const seriallink::PortsFileContent file =
        seriallink::PortTable::readPortsFile(read.content.value_or(QByteArray()));
    outcome.skipped = file.problems;
    return seriallink::PortTable::merge(file.devices, seriallink::ListSystemPorts());
}

QString UncreatableDirMessage(const QString& path) {
    return Words(QT_TRANSLATE_NOOP(
                     "Message",
                     "无法创建保存设置的文件夹 %1，本次使用默认设置，所作的选择不会被保存。"))
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace ui
