/*
 * Carries settings between profile files and the window's controls. The two actions lead to a file
 * dialog, and a chosen path has its folder remembered before it goes to Open or Save. Open reads
 * the file into a result of its own and passes that to the settings and text panels; Save goes the
 * other way, from the shared model to file content that the reader must accept before the file is
 * replaced. A profile failure from either side is turned into one sentence by FailureWords, and
 * that sentence is shown through the window's messages.
 */
#include "profile_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "protocol/settings_fields.h"
#include "storage/profile.h"
#include "storage/regular_file.h"
#include "storage/shown_text.h"
#include "ui/messages/outcome_messages.h"
#include "ui/messages/stored_file_messages.h"
#include "ui/panels/file_chooser.h"
#include "ui/panels/settings_panel.h"
#include "ui/panels/text_panel.h"
#include "ui/program/preferences_file.h"
#include "ui/program/translation_contexts.h"

namespace ui {

namespace {

const QString kFolderKey = QStringLiteral("profiles/lastFolder");

// QT_TRANSLATE_NOOP at the callers only marks a literal for the translation tools; the lookup
// happens here, at run time. A literal without the mark would not be collected for translation and
// would stay as written.
QString Words(const char* source) {
    return QCoreApplication::translate(kProfileContext, source);
}

using storage::ProfileProblem;

// A path as a box may show it: bounded, and nothing in it that turns the text around.
QString ShownInBox(const QString& path) {
    constexpr qsizetype kLongestPath = 1000;
    return storage::ShownText(QDir::toNativeSeparators(path), kLongestPath);
}

// What the user wrote or the program names, set apart from the window's words by its quotes.
QString Quoted(const QString& data) {
    return Words(QT_TRANSLATE_NOOP("Profile", "“%1”")).arg(data);
}

QString QuotedList(const QStringList& items) {
    QStringList quoted;
    for (const QString& item : items) {
        quoted << Quoted(item);
    }
    return quoted.join(Words(QT_TRANSLATE_NOOP("Profile", "、")));
}

// Both ends are included: 0 and 255 give "0到255之间的整数".
QString WholeNumbers(qint64 low, qint64 high) {
    return Words(QT_TRANSLATE_NOOP("Profile", "%1到%2之间的整数"))
        .arg(QString::number(low), QString::number(high));
}

// What the key takes; a profile for verifying also takes any number the unit could report.
QString Allowed(const storage::ProfileFailure& failure) {
    // A failure without a field is described by the text's own rule. This return also guards the
    // dereference of the field below.
    if (!failure.field) {
        return Words(QT_TRANSLATE_NOOP("Profile",
                                       "最多%1个字符的字符串，行与行之间用“\\n”（换行计两个字符），"
                                       "不含其他控制字符"))
            .arg(protocol::kTextField.limit);
    }
    const protocol::SettingsField& field = *failure.field;
    const bool verify = failure.use == storage::ProfileUse::Verify;
    // The addition is made for a switch or a choice, whose names come first. With a LineMax of 255
    // a switch then reads "“true”或“false”，或0到255之间的整数". Outside verifying it is empty and adds
    // nothing.
    const QString anyReported = verify ? Words(QT_TRANSLATE_NOOP("Profile", "，或%1"))
                                             .arg(WholeNumbers(0, protocol::LineMax(field)))
                                       : QString();
    switch (field.kind) {
        case protocol::FieldKind::Number: {
            // The reported range starts at 0 and takes the place of the write limits, so neither
            // the limits nor the hint about an unset zero is needed.
            if (verify) {
                return WholeNumbers(0, protocol::LineMax(field));
            }
            const protocol::FieldLimits limits = protocol::LimitsOf(field);
            // Zero is named apart because it may lie below the low limit: limits of 5 and 100 give
            // "5到100之间的整数，或0（未设置）".
            return WholeNumbers(limits.low, limits.high) +
                   (field.zeroWhenUnset ? Words(QT_TRANSLATE_NOOP("Profile", "，或0（未设置）"))
                                        : QString());
        }
        case protocol::FieldKind::Switch:
            return Words(QT_TRANSLATE_NOOP("Profile", "“true”或“false”")) + anyReported;
        case protocol::FieldKind::Choice: {
            QStringList names;
            // A string_view need not end in a null character, so its size goes along with its
            // data.
            for (std::string_view name : field.choices) {
                names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
            }
            return Words(QT_TRANSLATE_NOOP("Profile", "%1之一")).arg(QuotedList(names)) +
                   anyReported;
        }
    }
    // Reached only by a kind outside the cases above. With no default in the switch, a compiler
    // can warn when a new kind is not handled.
    return {};
}

// Gives only the closing part of the "not valid JSON" sentence, so the words must read on after
// the position. NoError yields an empty string.
QString JsonReason(QJsonParseError::ParseError error) {
    switch (error) {
        case QJsonParseError::UnterminatedObject:
            return Words(QT_TRANSLATE_NOOP("Profile", "对象没有结束"));
        case QJsonParseError::MissingNameSeparator:
            return Words(QT_TRANSLATE_NOOP("Profile", "键后缺少冒号"));
        case QJsonParseError::UnterminatedArray:
            return Words(QT_TRANSLATE_NOOP("Profile", "数组没有结束"));
        case QJsonParseError::MissingValueSeparator:
            return Words(QT_TRANSLATE_NOOP("Profile", "值之间缺少逗号"));
        case QJsonParseError::IllegalValue:
            return Words(QT_TRANSLATE_NOOP("Profile", "值无效"));
        case QJsonParseError::TerminationByNumber:
            return Words(QT_TRANSLATE_NOOP("Profile", "在数字处意外结束"));
        case QJsonParseError::IllegalNumber:
            return Words(QT_TRANSLATE_NOOP("Profile", "数字无效"));
        case QJsonParseError::IllegalEscapeSequence:
            return Words(QT_TRANSLATE_NOOP("Profile", "转义序列无效"));
        case QJsonParseError::IllegalUTF8String:
            return Words(QT_TRANSLATE_NOOP("Profile", "字符串的编码无效"));
        case QJsonParseError::UnterminatedString:
            return Words(QT_TRANSLATE_NOOP("Profile", "字符串没有结束"));
        case QJsonParseError::MissingObject:
            return Words(QT_TRANSLATE_NOOP("Profile", "逗号后缺少对象"));
        case QJsonParseError::DeepNesting:
            return Words(QT_TRANSLATE_NOOP("Profile", "嵌套层数过多"));
        case QJsonParseError::DocumentTooLarge:
            return Words(QT_TRANSLATE_NOOP("Profile", "内容过大"));
        case QJsonParseError::GarbageAtEnd:
            return Words(QT_TRANSLATE_NOOP("Profile", "结尾有多余的内容"));
        case QJsonParseError::NoError:
            break;
    }
    return {};
}

// Why the profile cannot be used, in the window's language: the file, the key, what is allowed.
QString FailureWords(const storage::ProfileFailure& failure) {
    // Shortened and quoted once, since each sentence below names the file.
    const QString file = Quoted(ShownInBox(failure.fileName));
    // The problem decides which other members of the failure are read: Unreadable dereferences the
    // file's reason, and UnknownKey reads the nearest key. Whoever fills in a failure has to set
    // the members that go with its problem.
    switch (failure.problem) {
        case ProfileProblem::Unreadable:
            return Words(QT_TRANSLATE_NOOP("Profile", "无法读取%1：%2"))
                .arg(file, StoredFileReason(*failure.file));
        case ProfileProblem::Empty:
            return Words(QT_TRANSLATE_NOOP("Profile",
                                           "%1是空文件：配置文件是一个JSON对象（{\"键\": 值, …}）"))
                .arg(file);
        case ProfileProblem::NotJson:
            return Words(QT_TRANSLATE_NOOP("Profile", "%1不是有效的JSON：第%2个字符处%3"))
                .arg(file, QString::number(failure.json.offset), JsonReason(failure.json.error));
        case ProfileProblem::NotObject:
            return Words(
                       QT_TRANSLATE_NOOP(
                           "Profile", "%1不是配置文件：配置文件是一个JSON对象（{\"键\": 值, …}）"))
                .arg(file);
        case ProfileProblem::KeyTwice:
            return Words(QT_TRANSLATE_NOOP("Profile", "%1中键%2出现了两次；每个键只能写一次"))
                .arg(file, Quoted(failure.key));
        case ProfileProblem::UnknownKey: {
            // An empty suggestion makes its place in the sentence vanish, so the list of usable
            // keys follows the unknown key directly.
            const QString suggestion = failure.nearest.isEmpty()
                                           ? QString()
                                           : Words(QT_TRANSLATE_NOOP("Profile", "是不是要写%1？"))
                                                 .arg(Quoted(failure.nearest));
            return Words(QT_TRANSLATE_NOOP("Profile", "%1中有未知的键%2；%3可用的键：%4"))
                .arg(file, Quoted(failure.key), suggestion, QuotedList(storage::KnownKeyNames()));
        }
        // These three share the sentence at the end and differ only in what it says was not
        // allowed.
        case ProfileProblem::ValueNotAllowed:
        case ProfileProblem::ControlCharacter:
        case ProfileProblem::TextTooLong:
            break;
    }
    // The value as JSON writes it, so that the string "true" is not taken for true.
    QString what = Words(QT_TRANSLATE_NOOP("Profile", "值“%1”")).arg(failure.value);
    // The character is given by its code point name, because a control character put into the
    // message would not be visible.
    if (failure.problem == ProfileProblem::ControlCharacter) {
        what = Words(QT_TRANSLATE_NOOP("Profile", "第%1行第%2个字符处的控制字符%3"))
                   .arg(QString::number(failure.line), QString::number(failure.column),
                        Quoted(storage::CodePointName(failure.character)));
    } else if (failure.problem == ProfileProblem::TextTooLong) {
        // The length stands in for the text itself and can be compared with the limit that Allowed
        // names in the same sentence.
        what = Words(QT_TRANSLATE_NOOP("Profile", "%1个字符的文本")).arg(failure.length);
    }
    // One arg call with several strings fills the places in a single pass, so a "%2" inside a file
    // name or a key stays as it is. Chained calls would take it for a place to fill.
    return Words(QT_TRANSLATE_NOOP("Profile", "%1中键%2不允许%3；允许：%4"))
        .arg(file, Quoted(failure.key), what, Allowed(failure));
}

// The pattern in parentheses belongs to the translated words, so a translation has to keep it
// unchanged.
QString FileFilter() {
    return Words(QT_TRANSLATE_NOOP("Profile", "配置文件 (*.json)"));
}

}  // namespace

// The panel keeps references to what it is given, so all of it must outlive the panel. The actions
// are children of the window, which deletes them.
ProfilePanel::ProfilePanel(QWidget& window, TextPanel& text, SettingsPanel& settings,
                           const protocol::SettingsModel& model, OutcomeMessages& messages,
                           PreferencesFile& preferences, FileChooser& files, QObject* parent)
    : QObject(parent),
      window_(window),
      text_(text),
      settings_(settings),
      model_(model),
      messages_(messages),
      preferences_(preferences),
      files_(files),
      open_(new QAction(Words(QT_TRANSLATE_NOOP("Profile", "打开配置文件…")), &window)),
      save_(new QAction(Words(QT_TRANSLATE_NOOP("Profile", "保存配置文件…")), &window)) {
    open_->setShortcut(QKeySequence::Open);
    save_->setShortcut(QKeySequence::Save);
    for (QAction* action : {open_, save_}) {
        // The shortcut works wherever the focus is in the window, but only once the action has
        // been added to a widget, as the next call does.
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    // With this policy Qt builds the context menu from the window's own actions, so whatever is
    // added to the window appears there too.
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(open_, &QAction::triggered, this, &ProfilePanel::ChooseAndOpen);
    connect(save_, &QAction::triggered, this, &ProfilePanel::ChooseAndSave);
}

// The file is read and judged completely before a control is touched, which is why a failure can
// simply return. ProfileUse::Write holds the values to what may be written, without the wider
// numbers that verifying takes.
void ProfilePanel::Open(const QString& path) {
    const storage::ProfileLoad load = storage::LoadProfile(path, storage::ProfileUse::Write);
    if (load.failure) {
        messages_.ShowFieldError(Words(QT_TRANSLATE_NOOP("Profile", "无法使用配置文件：%1"))
                                     .arg(FailureWords(*load.failure)));
        return;
    }
    // The settings panel keeps the model's old text when it collects its controls, so the text
    // needs its own call through the text panel.
    settings_.ShowProfile(load.profile.model);
    text_.setText(QString::fromStdU16String(load.profile.model.text));
}

// The boxes are checked before the model is turned into file content. That check reports a refused
// box itself, so the early return adds no second message.
void ProfilePanel::Save(const QString& path) {
    // A box that a write would refuse would make a file that no reader takes.
    if (!settings_.CheckBoxesForWrite()) {
        return;
    }
    // What the reader would refuse is not written either (a tab in the text, say).
    const QByteArray content = storage::WholeProfileFileText(model_);
    // Parses the very bytes that would be written. The path serves to name the file in a failure,
    // and nothing has been written at this point.
    const storage::ProfileLoad check =
        storage::ParseProfile(path, content, storage::ProfileUse::Write);
    if (check.failure) {
        messages_.ShowFieldError(Words(QT_TRANSLATE_NOOP("Profile", "无法保存配置文件：%1"))
                                     .arg(FailureWords(*check.failure)));
        return;
    }
    // The result is passed on without a test here, so a successful replacement reaches
    // ShowFileFailure as well.
    messages_.ShowFileFailure(storage::ReplaceRegularFile(path, content));
}

QString ProfilePanel::LastFolder() const {
    return preferences_.value(kFolderKey).toString();
}

// Works on the path alone, so the file need not exist yet: "/data/a.json" stores "/data".
void ProfilePanel::RememberFolderOf(const QString& path) {
    preferences_.setValue(kFolderKey, QFileInfo(path).absolutePath());
}

// An empty path ends the call with the remembered folder and the controls unchanged. The folder is
// stored before the file is read, so a refused profile still moves the starting point of the next
// dialog.
void ProfilePanel::ChooseAndOpen() {
    const QString path = files_.ChooseToOpen(
        window_, {Words(QT_TRANSLATE_NOOP("Profile", "打开配置文件")), LastFolder(), FileFilter()});
    if (path.isEmpty()) {
        return;
    }
    RememberFolderOf(path);
    Open(path);
}

// As when opening, the folder is remembered first, even if a box or the reader's check then stops
// the save.
void ProfilePanel::ChooseAndSave() {
    const QString path = files_.ChooseToSave(
        window_, {Words(QT_TRANSLATE_NOOP("Profile", "保存配置文件")), LastFolder(), FileFilter()},
        QStringLiteral("json"));
    if (path.isEmpty()) {
        return;
    }
    RememberFolderOf(path);
    Save(path);
}

}  // namespace ui
