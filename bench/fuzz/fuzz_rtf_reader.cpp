// The RTF reader: any input must read without crashing, hanging or running out of memory, and
// whatever was read must write and read again.

#include <QTextDocument>

#include "FuzzMain.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"

using namespace examora::richtext;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startGuiApplication();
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
