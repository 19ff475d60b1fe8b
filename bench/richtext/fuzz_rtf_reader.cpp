// libFuzzer target for the RTF reader: any input must read without crashing, hanging or running
// out of memory, and whatever was read must write and read again. Built with -DEXAMORA_FUZZ=ON and
// clang; run through fuzz.sh beside this file.

#include <cstddef>
#include <cstdint>

#include <QGuiApplication>
#include <QTextDocument>

#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"

using namespace examora::richtext;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Documents need fonts, and fonts need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (RtfReader::read(bytes, &document).ok()) {
        QTextDocument again;
        if (!RtfReader::read(RtfWriter::write(document), &again).complete)
            __builtin_trap(); // our own output must always be whole RTF
    }
    return 0;
}
