#include "profile_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

#include "storage/profile.h"
#include "storage/regular_file.h"
#include "storage/shown_text.h"
#include "ui/messages/outcome_messages.h"
#include "ui/panels/settings_panel.h"
#include "ui/panels/text_panel.h"

namespace ui {

namespace {

const QString kFolderKey = QStringLiteral("profiles/lastFolder");

QString Words(const char* source) {
    return QCoreApplication::translate("Profile", source);
}

// A reason as a box may show it: bounded, whatever the file held, and nothing in it that turns
// the text around.
QString ShownInBox(const QString& reason) {
    constexpr qsizetype kLongestReason = 1000;
    return storage::ShownText(reason, kLongestReason);
}

QString FileFilter() {
    return Words(QT_TRANSLATE_NOOP("Profile", "配置文件 (*.json)"));
}

}  // namespace

ProfilePanel::ProfilePanel(QWidget& window, TextPanel& text, SettingsPanel& settings,
                           const protocol::SettingsModel& model, OutcomeMessages& messages,
                           QSettings& preferences, QObject* parent)
    : QObject(parent),
      window_(window),
      text_(text),
      settings_(settings),
      model_(model),
      messages_(messages),
      preferences_(preferences),
      open_(new QAction(Words(QT_TRANSLATE_NOOP("Profile", "打开配置文件…")), &window)),
      save_(new QAction(Words(QT_TRANSLATE_NOOP("Profile", "保存配置文件…")), &window)) {
    open_->setShortcut(QKeySequence::Open);
    save_->setShortcut(QKeySequence::Save);
    for (QAction* action : {open_, save_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(open_, &QAction::triggered, this, &ProfilePanel::ChooseAndOpen);
    connect(save_, &QAction::triggered, this, &ProfilePanel::ChooseAndSave);
}

void ProfilePanel::Open(const QString& path) {
    const storage::ProfileLoad load = storage::LoadProfile(path, storage::ProfileUse::Write);
    if (!load.error.isEmpty()) {
        messages_.ShowFieldError(Words(QT_TRANSLATE_NOOP("Profile", "无法使用配置文件：%1"))
                                     .arg(ShownInBox(load.error)));
        return;
    }
    settings_.ShowProfile(load.profile.model);
    text_.setText(QString::fromStdU16String(load.profile.model.text));
}

void ProfilePanel::Save(const QString& path) {
    // A box that a write would refuse would make a file that no reader takes.
    if (!settings_.CheckBoxesForWrite()) {
        return;
    }
    // What the reader would refuse is not written either (a tab in the text, say).
    const QByteArray content = storage::WholeProfileFileText(model_);
    const storage::ProfileLoad check =
        storage::ParseProfile(path, content, storage::ProfileUse::Write);
    if (!check.error.isEmpty()) {
        messages_.ShowFieldError(Words(QT_TRANSLATE_NOOP("Profile", "无法保存配置文件：%1"))
                                     .arg(ShownInBox(check.error)));
        return;
    }
    messages_.ShowFileFailure(storage::ReplaceRegularFile(path, content));
}

QString ProfilePanel::LastFolder() const {
    return preferences_.value(kFolderKey).toString();
}

void ProfilePanel::RememberFolderOf(const QString& path) {
    preferences_.setValue(kFolderKey, QFileInfo(path).absolutePath());
}

void ProfilePanel::ChooseAndOpen() {
    const QString path = QFileDialog::getOpenFileName(
        &window_, Words(QT_TRANSLATE_NOOP("Profile", "打开配置文件")), LastFolder(), FileFilter());
    if (path.isEmpty()) {
        return;
    }
    RememberFolderOf(path);
    Open(path);
}

void ProfilePanel::ChooseAndSave() {
    QFileDialog dialog(&window_, Words(QT_TRANSLATE_NOOP("Profile", "保存配置文件")), LastFolder(),
                       FileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    RememberFolderOf(path);
    Save(path);
}

}  // namespace ui
