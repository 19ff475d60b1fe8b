// Packages: any file must open without crashing, and whatever it holds, nothing may be written
// outside the package's folder nor a link or a file beyond the limits be made.

#include <QDirIterator>
#include <QFileInfo>

#include "FuzzMain.h"
#include "base/core/ScriptedPrompter.h"
#include "package/core/EntryNames.h"
#include "package/core/PackageReader.h"
#include "package/core/PackageSettings.h"

using namespace examora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each input starts from an empty folder, so files left by an earlier input are not checked or
    // counted again.
    const QString inside = fuzz::folder() + QStringLiteral("pkg/");
    QDir(inside).removeRecursively();
    QDir().mkpath(inside);
    const QByteArray bytes = fuzz::bytesOf(data, size);
    QFile f(inside + QStringLiteral("input.zip"));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        __builtin_trap();
    f.close();

    base::ScriptedPrompter prompter;
    // Four queued answers for text prompts; a read that asks more often than that is trapped
    // below.
    prompter.texts << QStringLiteral("a") << QStringLiteral("") << QStringLiteral("ä") << QStringLiteral("b");
    package::UnpackLimits limits;
    // Small limits make an entry count or total size beyond them quick to reach and to detect.
    limits.maxEntries = 50;
    limits.maxTotalBytes = 1 << 20;
    limits.maxQuestionnaireBytes = 1 << 20;
    const package::ReadResult read = package::ReadPackage(inside + QStringLiteral("input.zip"), limits);
    if (read.prompts > 4 || read.unpacked.size() > limits.maxEntries)
        __builtin_trap();
    qint64 total = 0;
    QDirIterator it(fuzz::folder(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString path = info.filePath();
        // Skips the package folder itself and a stray input.zip beside it, which are not unpacked
        // output.
        if (path == inside.chopped(1) || path == fuzz::folder() + QStringLiteral("input.zip"))
            continue;
        if (!path.startsWith(inside) || info.isSymLink() || (info.isFile() && info.isExecutable()))
            __builtin_trap(); // outside the package's folder, a link, or a program
        // Only unpacked files count towards the total; the input archive is left out.
        if (info.isFile() && path != inside + QStringLiteral("input.zip"))
            total += info.size();
    }
    if (total > limits.maxTotalBytes)
        __builtin_trap();
    // Every reported entry name must already be in the form safeEntryPath gives.
    for (const QString &relative : read.unpacked)
        if (package::safeEntryPath(relative) != relative)
            __builtin_trap();
    (void)package::readSettingsEntry(bytes);
    return 0;
}
