#include "PackageReader.h"

#include <cstdio>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "EntryNames.h"
#include "PackageTexts.h"
#include "PackageWriter.h"
#include "ZipArchive.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"

namespace examora::package {

namespace {

constexpr int kMaxPrompts = 4;

/** The questionnaire entry: the package's base name with the first extension found, else the one
 *  questionnaire at the top level of a package that was renamed. */
std::optional<qint64> findQuestionnaire(const ZipArchive &zip, const QString &packagePath)
{
    const QString base = QFileInfo(packagePath).completeBaseName();
    for (const QString &extension : questionnaireExtensions())
        if (const std::optional<qint64> index = zip.find(base + extension))
            return index;
    std::optional<qint64> only;
    const qint64 n = zip.count();
    for (qint64 i = 0; i < n; ++i) {
        const QString name = topLevelName(zip.name(i));
        const bool questionnaire =
            name.size() > 4 && questionnaireExtensions().contains(name.right(4), Qt::CaseInsensitive);
        if (!questionnaire)
            continue;
        if (only)
            return std::nullopt;
        only = i;
    }
    return only;
}

/** The passwords an answer may stand for: as Windows programs encode it, and as UTF-8 where that differs. */
QList<QByteArray> candidates(const QString &answer)
{
    const QString full = kPasswordPrefix + answer;
    QList<QByteArray> list{passwordBytes(full)};
    if (full.toUtf8() != list.first())
        list << full.toUtf8();
    return list;
}

enum class Placed
{
    Ok,
    Refused,
    Failed
};

/** Makes the folders of parts below root one at a time, so a link or file on the way stops it. */
Placed makeFolders(const QString &root, const QStringList &parts)
{
    QString path = root;
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return Placed::Refused;
        if (info.exists()) {
            if (!info.isDir())
                return Placed::Failed;
            continue;
        }
        if (!QDir().mkdir(path))
            return Placed::Failed;
    }
    return Placed::Ok;
}

class Unpacker
{
public:
    Unpacker(const ZipArchive &zip, const QString &packagePath, const UnpackLimits &limits, ReadResult &result)
        : m_zip(zip), m_limits(limits), m_result(result),
          m_root(QFileInfo(QFileInfo(packagePath).absolutePath()).canonicalFilePath()),
          m_package(QFileInfo(packagePath).canonicalFilePath())
    {
    }

    void unpack(qint64 index, const QByteArray &password)
    {
        const QString name = m_zip.name(index);
        if (++m_entries > m_limits.maxEntries || m_root.isEmpty())
            return refuse(name);
        const std::optional<QString> relative = safeEntryPath(name);
        if (!relative || !m_zip.isPlainFileOrFolder(index))
            return refuse(name);
        QStringList parts = relative->split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (relative->endsWith(QLatin1Char('/'))) {
            if (makeFolders(m_root, parts) != Placed::Ok)
                refuse(name);
            return;
        }
        const QString fileName = parts.takeLast();
        if (makeFolders(m_root, parts) != Placed::Ok)
            return refuse(name);
        const QString folder = parts.isEmpty() ? m_root : m_root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        if (!base::Folders::liesInside(folder, m_root))
            return refuse(name);
        const QString target = folder + QLatin1Char('/') + fileName;
        const QFileInfo existing(target);
        if (existing.isSymLink() || existing.isDir() ||
            (existing.exists() && existing.canonicalFilePath() == m_package))
            return refuse(name);

        // A temporary file beside it, renamed over the target once whole: a document is replaced
        // completely or not at all. Unlike a saved questionnaire it is not synced: the package still
        // holds it, and syncing thousands of small files would make opening a package crawl.
        QTemporaryFile file(folder + QStringLiteral("/.unpacking-XXXXXX"));
        if (!file.open())
            return refuse(name);
        qint64 written = 0;
        const ZipArchive::ReadStatus status =
            m_zip.copy(index, password, m_limits.maxTotalBytes - m_total, file, &written);
        m_total += written;
        if (status != ZipArchive::ReadStatus::Ok || !file.flush())
            return refuse(name);
        // The old document goes first: renaming over an existing file makes ext4 write the new one out
        // at once (its guard for saved files), which would double the time to open a package again.
        // A document that is missing for that moment is still in the package.
        const QByteArray targetName = QFile::encodeName(target);
        if (existing.exists())
            ::unlink(targetName.constData());
        if (::rename(QFile::encodeName(file.fileName()).constData(), targetName.constData()) != 0)
            return refuse(name);
        file.setAutoRemove(false);
        // Whatever the entry said, a document is never made a program.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        m_result.unpacked << *relative;
    }

private:
    void refuse(const QString &name) { m_result.notUnpacked << name; }

    const ZipArchive &m_zip;
    const UnpackLimits &m_limits;
    ReadResult &m_result;
    const QString m_root;
    const QString m_package;
    int m_entries = 0;
    qint64 m_total = 0;
};

} // namespace

bool isPackageFileName(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"));
}

QString ReadResult::message() const
{
    using base::InterfaceTexts;
    switch (status) {
    case Status::Ok:
        return {};
    case Status::FileMissing:
        return InterfaceTexts::text(base::Text::FileNotFound) + packagePath;
    case Status::WrongPassword:
        return InterfaceTexts::text(base::Text::AuthorisationDenied);
    case Status::NotAPackage:
    case Status::NoQuestionnaire:
    case Status::EmptyQuiz:
        return InterfaceTexts::text(base::Text::NoValidQuestionnaire);
    }
    return {};
}

QString ReadResult::unpackMessage() const
{
    return notUnpacked.isEmpty() ? QString() : texts::notUnpacked(notUnpacked);
}

ReadResult ReadPackage(const QString &packagePath, const UnpackLimits &limits)
{
    ReadResult result;
    result.packagePath = packagePath;
    if (!QFileInfo(packagePath).isFile()) {
        result.status = ReadResult::Status::FileMissing;
        return result;
    }
    ZipArchive zip;
    if (!zip.openForReading(packagePath, &result.reason)) {
        result.status = ReadResult::Status::NotAPackage;
        return result;
    }
    const std::optional<qint64> entry = findQuestionnaire(zip, packagePath);
    if (!entry) {
        result.status = ReadResult::Status::NoQuestionnaire;
        return result;
    }
    result.questionnaireEntry = zip.name(*entry);

    QByteArray bytes;
    QByteArray password; // the one that opened the questionnaire, else the last one tried
    bool read = false;
    bool damaged = false;
    if (!zip.isEncrypted(*entry)) {
        const ZipArchive::ReadStatus status = zip.read(*entry, {}, limits.maxQuestionnaireBytes, bytes);
        read = status == ZipArchive::ReadStatus::Ok;
        damaged = !read;
    } else {
        base::Prompter &prompter = base::Prompter::instance();
        bool answered = false;
        while (!read && !damaged && result.prompts < kMaxPrompts) {
            ++result.prompts;
            // After a wrong answer the prompt says so: the same empty question again would look as if
            // nothing had happened.
            const QString label = result.prompts > 1 && answered ? texts::wrongPassword() + texts::passwordLabel()
                                                                 : texts::passwordLabel();
            const std::optional<QString> answer = prompter.askText(texts::passwordCaption(), label, QString(), true);
            answered = answer.has_value();
            // Cancel leaves no password, which opens nothing; the next prompt follows as after a wrong one.
            if (!answer)
                continue;
            for (const QByteArray &candidate : candidates(*answer)) {
                password = candidate;
                const ZipArchive::ReadStatus status = zip.read(*entry, candidate, limits.maxQuestionnaireBytes, bytes);
                read = status == ZipArchive::ReadStatus::Ok;
                damaged = status == ZipArchive::ReadStatus::TooLarge;
                if (read || damaged)
                    break;
            }
        }
    }
    if (read) {
        result.lines = base::splitLines(base::decode1252(bytes));
        if (result.lines.isEmpty())
            result.status = ReadResult::Status::EmptyQuiz;
    } else {
        result.status = damaged ? ReadResult::Status::EmptyQuiz : ReadResult::Status::WrongPassword;
    }
    if (result.lines.isEmpty())
        result.lines << kNoQuiz;

    // The settings entry is read in memory only: a file of that name beside the package is never touched.
    const QString settingsName = settingsEntryName(result.questionnaireEntry);
    const std::optional<qint64> settingsIndex = zip.find(settingsName);
    if (settingsIndex) {
        QByteArray settingsBytes;
        if (zip.read(*settingsIndex, password, limits.maxSettingsBytes, settingsBytes) == ZipArchive::ReadStatus::Ok)
            result.settings = readSettingsEntry(settingsBytes);
    }

    Unpacker unpacker(zip, packagePath, limits, result);
    const bool passwordWorks = read && zip.isEncrypted(*entry);
    const qint64 n = zip.count();
    for (qint64 i = 0; i < n; ++i) {
        if (i == *entry || (settingsIndex && i == *settingsIndex))
            continue;
        // Without a password that opened the questionnaire, encrypted documents are left alone quietly,
        // as the wrong password was already said.
        if (zip.isEncrypted(i) && !passwordWorks)
            continue;
        unpacker.unpack(i, password);
    }
    return result;
}

} // namespace examora::package
