#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "base/core/TextFile.h"

/** One entry of an archive made in a test, any name and mode, as another zip program could write it. */
struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    QByteArray password;           ///< empty: not encrypted
    quint32 mode = S_IFREG | 0644; ///< Unix mode in the external attributes
    quint16 cipher = ZIP_EM_TRAD_PKWARE;
};

/** Writes the archive with libzip itself; false when libzip refused something. */
inline bool makeZip(const QString &path, const QList<ZipEntry> &entries)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const ZipEntry &e : entries) {
        zip_source_t *src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t i = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_RAW);
        if (i < 0 || zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.mode << 16) != 0 ||
            (!e.password.isEmpty() &&
             zip_file_set_encryption(z, zip_uint64_t(i), e.cipher, e.password.constData()) != 0)) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

/** The entries of an archive as libzip reads them: name, encryption method, compression method. */
struct ZipListing
{
    QString name;
    int encryption;
    int compression;
};
inline QList<ZipListing> listZip(const QString &path)
{
    QList<ZipListing> list;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!z)
        return list;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        list << ZipListing{QString::fromUtf8(st.name), st.encryption_method, st.comp_method};
    }
    zip_close(z);
    return list;
}

/** Every file and link below folder, relative and sorted. */
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

/** A small questionnaire of two questions, as the composer saves it. */
inline QStringList twoQuestions()
{
    QStringList lines{QStringLiteral("** Questionnaire for Quiz Version 1.0 **"), QStringLiteral("Physik – Mechanik"),
                      QStringLiteral("Frau Müller"), QStringLiteral("MS Sans Serif")};
    for (int k = 1; k <= 2; ++k)
        lines << QStringLiteral("Question %1?").arg(k) << QStringLiteral("yes") << QStringLiteral("no") << QString()
              << QString() << QStringLiteral("0") << QString() << QStringLiteral("Right.") << QString()
              << QStringLiteral("k%1.rtf").arg(k);
    return lines;
}
