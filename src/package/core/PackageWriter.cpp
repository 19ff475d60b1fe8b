/*
 * Packs a saved questionnaire into a zip package and reports the outcome as a status, a target
 * path, the entry names written and a reason. WritePackage checks the request, picks the package
 * path and turns the typed password into bytes. It then adds the questionnaire under its bare file
 * name, the settings entry built from the options, and, when asked, the files of the two document
 * folders, before closing the archive. The first failure at any step returns Failed with the
 * reason and an empty entry list. message() turns each status into the text for the error box.
 */
#include "PackageWriter.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "PackageTexts.h"
#include "ZipArchive.h"
#include "base/core/InterfaceTexts.h"

namespace examora::package {

namespace {

// The order here is the order in the archive: every "Knowledge" entry comes before any
// "rtfQuestions" entry.
const QStringList kDocumentFolders{QStringLiteral("Knowledge"), QStringLiteral("rtfQuestions")};

/** A folder of that name in folder: the exact name first, else one that differs only in case. */
QString subfolder(const QDir &folder, const QString &name)
{
    // The exact name wins, so on a case-sensitive file system with both "Knowledge" and
    // "knowledge" present, "Knowledge" is used; a link of that name is never taken.
    const QFileInfo exact(folder.filePath(name));
    if (exact.isDir() && !exact.isSymLink())
        return name;
    // Otherwise the first folder in listing order that matches without regard to case is used; an
    // empty result tells documentFiles there is nothing to pack.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!entry.isSymLink() && entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.fileName();
    return {};
}

/** Plain, visible files below folder/name, as paths relative to folder, sorted. */
QStringList documentFiles(const QDir &folder, const QString &name)
{
    const QString found = subfolder(folder, name);
    if (found.isEmpty())
        return {};
    QStringList files;
    // Links are never listed; folders are listed too but are dropped by the isFile test below.
    QDirIterator it(folder.filePath(found), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The path is relative to the questionnaire's folder, so it starts with the subfolder as
        // found and uses '/' (for example "Knowledge/sub/a.rtf"), which is also the entry name in
        // the archive.
        const QString relative = folder.relativeFilePath(info.filePath());
        const QStringList parts = relative.split(QLatin1Char('/'));
        // Nothing below a hidden folder either, whether or not the iterator went into it.
        if (!info.isFile() ||
            std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); }))
            continue;
        files << relative;
    }
    // Sorting makes the entry order independent of the order in which the file system lists files.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

QString WriteResult::message() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Untitled:
        return texts::untitled();
    case Status::QuestionnaireMissing:
        // For this status packagePath holds the questionnaire's path, so the message names the
        // missing file.
        return base::InterfaceTexts::text(base::Text::FileNotFound) + packagePath;
    case Status::Failed:
        return texts::writeFailed(packagePath, reason);
    }
    // Reached only for a value outside the enum.
    return {};
}

QString packagePathFor(const QString &questionnairePath)
{
    const QFileInfo info(questionnairePath);
    // completeBaseName drops only the last suffix: "/q/test.v2.qst" gives "/q/test.v2.zip".
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".zip"));
}

QString settingsEntryName(const QString &questionnaireName)
{
    const qsizetype dot = questionnaireName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = questionnaireName.lastIndexOf(QLatin1Char('/'));
    // The dot counts only when it lies after the last slash: "quiz.qst" gives "quiz.ini", while
    // "dir.v1/quiz" (dot 3, slash 6) gives "dir.v1/quiz.ini"; with neither, both are -1 and ".ini"
    // is simply appended.
    const QString base = dot > slash ? questionnaireName.left(dot) : questionnaireName;
    return base + QStringLiteral(".ini");
}

WriteResult WritePackage(const WriteRequest &request)
{
    WriteResult result;
    // The untitled flag is checked before any file test, so a file that happens to carry the
    // placeholder name is not packed.
    if (request.untitled || request.questionnairePath.isEmpty()) {
        result.status = WriteResult::Status::Untitled;
        return result;
    }
    const QFileInfo questionnaire(request.questionnairePath);
    if (!questionnaire.isFile()) {
        result.status = WriteResult::Status::QuestionnaireMissing;
        result.packagePath = request.questionnairePath;
        return result;
    }
    // An explicit package path is made absolute against the current working directory.
    result.packagePath = request.packagePath.isEmpty() ? packagePathFor(questionnaire.absoluteFilePath())
                                                       : QFileInfo(request.packagePath).absoluteFilePath();
    // Returns a copy of result, so each early return carries the reason and an empty entry list
    // even when some entries were already added.
    const auto fail = [&](const QString &reason) {
        result.status = WriteResult::Status::Failed;
        result.reason = reason;
        result.entries.clear();
        return result;
    };

    QByteArray password;
    if (!request.password.isEmpty()) {
        // Checked before the archive is created, so the reason is given before anything is
        // written.
        if (!ZipArchive::canEncrypt())
            return fail(QStringLiteral("traditional zip encryption is not available"));
        // The prefix is joined to the text before the conversion, so the whole prefixed password
        // is in one encoding.
        password = passwordBytes(kPasswordPrefix + request.password);
    }

    // If a failure returns before close(), the destructor discards the archive and an existing
    // package is left as it was.
    ZipArchive zip;
    QString error;
    if (!zip.create(result.packagePath, &error))
        return fail(error);
    const QDir folder = questionnaire.absoluteDir();
    const QString questionnaireName = questionnaire.fileName();
    if (!zip.addFile(questionnaireName, questionnaire.absoluteFilePath(), password, &error))
        return fail(error);
    result.entries << questionnaireName;
    const QString settingsName = settingsEntryName(questionnaireName);
    // The settings bytes are handed over in memory and are kept alive by the archive until
    // close().
    if (!zip.addBytes(settingsName, settingsEntry(request.options), password, &error))
        return fail(error);
    result.entries << settingsName;
    if (request.includeDocuments) {
        for (const QString &name : kDocumentFolders) {
            for (const QString &relative : documentFiles(folder, name)) {
                // Added files are read only when the archive is written, so an unreadable document
                // can still make close() fail below.
                if (!zip.addFile(relative, folder.filePath(relative), password, &error))
                    return fail(error);
                result.entries << relative;
            }
        }
    }
    // Only here is the package written; a failure leaves an existing package untouched and reports
    // libzip's reason.
    if (!zip.close(&error))
        return fail(error);
    return result;
}

} // namespace examora::package
