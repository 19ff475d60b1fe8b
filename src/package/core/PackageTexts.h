#pragma once

#include <QString>
#include <QStringList>

namespace examora::package::texts {

/** Packing refused: the questionnaire has no file name yet. */
QString untitled();
/** The package could not be written, with the system's or the zip library's reason. */
QString writeFailed(const QString &packagePath, const QString &reason);
/** One message naming the entries that were not unpacked (at most twenty by name). */
QString notUnpacked(const QStringList &entryNames);
/** The caption and label of the package password prompt. */
QString passwordCaption();
QString passwordLabel();
/** Put before the label when the prompt comes again after a wrong password. */
QString wrongPassword();

} // namespace examora::package::texts
