/*
 * Fixed texts of the program: its title, marked for translation, and a web address.
 */
#pragma once

#include <QString>

namespace ui {

inline const QString kProgramTitle = QStringLiteral(QT_TRANSLATE_NOOP("Message", "TN26 设置工具"));
inline const QString kMakerWebPage = QStringLiteral("https://www.example.com/tn26");

}  // namespace ui
