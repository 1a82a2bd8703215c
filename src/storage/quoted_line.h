#pragma once

#include <QByteArray>
#include <QString>

namespace storage {

// The one-line stored choices ("btl.dat", "Com.TXT"): double quote, value, double quote, CR LF.
QByteArray QuotedLine(const QString& value);
// The first field of the first line: the text between its quotes, or up to the first comma.
QString FirstField(const QByteArray& content);

}  // namespace storage
