/*
 * Turns the facts gathered about a refused device into one sentence of advice. Both public
 * functions take the same path: the access facts are reduced to a cause, the cause picks a table
 * row, and the row's markers are filled in. They differ only in the column they read and in
 * translation, so the two programs cannot disagree on the cause.
 */
#include "permission_advice.h"

#include <QCoreApplication>
#include <algorithm>

namespace device {

namespace {

// "crw-rw----"
QString ModeText(unsigned mode) {
    QString text = QStringLiteral("c");
    const char letters[] = "rwxrwxrwx";
    // 0400 shifted right walks from the owner's read bit to the others' execute bit: 0660 gives
    // "crw-rw----".
    for (int bit = 0; bit < 9; ++bit) {
        text += (mode & (0400u >> bit)) != 0 ? QChar::fromLatin1(letters[bit]) : QChar(u'-');
    }
    return text;
}

enum class Cause {
    LoginLacksGroup,  // joined dialout after the session began
    NotInDialout,
    Unknown,  // the device could not be looked at
    OwnerAndMode,
};

// The group test comes first, so an unknown owner matters only when dialout membership is not the
// obstacle.
Cause CauseOf(const DeviceAccess& access) {
    if (access.group == QLatin1String("dialout") && !access.inGroup) {
        return access.groupListsUser ? Cause::LoginLacksGroup : Cause::NotInDialout;
    }
    return access.owner.isEmpty() ? Cause::Unknown : Cause::OwnerAndMode;
}

// Each cause in both programs' words, the same advice.
struct Advice {
    Cause cause;
    const char* line;
    const char* window;
};
// Each Cause needs a row here, because AdviceFor dereferences its search result unchecked.
constexpr Advice kAdvice[] = {
    {Cause::LoginLacksGroup,
     "%1 joined the dialout group, which has %2, after this session began: log out and in again",
     QT_TRANSLATE_NOOP("Message", "%1在本次登录之后才加入拥有%2的 dialout 组：请注销并重新登录")},
    {Cause::NotInDialout,
     "%2 belongs to the dialout group and %1 is not in it: sudo usermod -aG dialout %1, then log "
     "out and in again",
     QT_TRANSLATE_NOOP("Message",
                       "%2属于 dialout 组，而%1不在该组中：sudo usermod -aG dialout "
                       "%1，然后注销并重新登录")},
    {Cause::Unknown, "%2", QT_TRANSLATE_NOOP("Message", "%2")},
    {Cause::OwnerAndMode, "%2 is %3, owner %4, group %5; %1 may not read and write it",
     QT_TRANSLATE_NOOP("Message", "%2的权限是%3，所有者%4，组%5；%1不能读写它")},
};

// A marker may occur twice in a row's text, as %1 does in the usermod advice, or not at all.
QString Filled(QString words, const DeviceAccess& access) {
    return words.replace(QStringLiteral("%1"), access.user)
        .replace(QStringLiteral("%2"), access.device)
        .replace(QStringLiteral("%3"), ModeText(access.mode))
        .replace(QStringLiteral("%4"), access.owner)
        .replace(QStringLiteral("%5"), access.group);
}

const Advice& AdviceFor(const DeviceAccess& access) {
    const Cause cause = CauseOf(access);
    return *std::find_if(std::begin(kAdvice), std::end(kAdvice),
                         [cause](const Advice& advice) { return advice.cause == cause; });
}

}  // namespace

QString PermissionLineWords(const DeviceAccess& access) {
    return QStringLiteral("permission refused: ") +
           Filled(QString::fromUtf8(AdviceFor(access).line), access);
}

QString PermissionWindowWords(const DeviceAccess& access) {
    // Translated before filling, since the lookup key is the text with its markers.
    return Filled(QCoreApplication::translate("Message", AdviceFor(access).window), access);
}

}  // namespace device
