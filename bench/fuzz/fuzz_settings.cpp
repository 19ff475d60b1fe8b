// The settings file: any file must load without crashing, hanging or running out of memory, every
// typed reader must give a value, and a saved file must load back to the same lines.

#include "FuzzMain.h"
#include "shell/core/SettingsFile.h"

using namespace examora::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("Examora.ini"), fuzz::bytesOf(data, size));
    SettingsFile settings;
    if (settings.load(path) != SettingsFile::LoadOutcome::Loaded)
        return 0;
    (void)settings.readOptions();
    (void)settings.timeLimitMinutes();
    (void)settings.mainWindowMaximised();
    (void)settings.mainWindowGeometry();
    (void)settings.previewGeometry();
    (void)settings.editorGeometry();
    (void)settings.pageMargins();
    (void)settings.pageNumbers();
    if (!settings.save())
        __builtin_trap();
    SettingsFile again;
    if (again.load(path) != SettingsFile::LoadOutcome::Loaded || again.lines() != settings.lines())
        __builtin_trap(); // what we saved must load back as it was
    return 0;
}
