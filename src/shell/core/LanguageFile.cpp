#include "LanguageFile.h"

#include <QFileInfo>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"

namespace examora::shell {

namespace {

// A language file is a few kilobytes; anything far larger is no language file and is not read whole.
constexpr qint64 MaxBytes = 1024 * 1024;

} // namespace

LanguageFile LanguageFile::read(const QString &path)
{
    LanguageFile file;
    file.m_path = path;
    const QFileInfo info(path);
    if (!info.exists()) {
        file.m_status = Status::FileMissing;
        return file;
    }
    // A pipe or a device would block or never end: only a regular file of a sane size is read.
    file.m_status = Status::Invalid;
    const std::optional<QByteArray> bytes = base::readRegularFile(path, MaxBytes);
    if (!bytes)
        return file;
    file.m_lines = base::splitLines(base::decode1252(*bytes));
    if (file.m_lines.size() == LineCount && file.m_lines.constFirst() == header())
        file.m_status = Status::Ok;
    return file;
}

QString LanguageFile::message() const
{
    switch (m_status) {
    case Status::Ok:
        break;
    case Status::FileMissing:
        return base::InterfaceTexts::text(base::Text::FileNotFound) + m_path;
    case Status::Invalid:
        return base::InterfaceTexts::text(base::Text::NoValidLanguageFile);
    }
    return {};
}

} // namespace examora::shell
