// HTML pages as the rich text layer loads them (questions, answers, explanations and documents
// converted by examora-cli): any page must load without crashing, hanging or running out of
// memory, and what was loaded must write as a page that loads again.

#include <QTextDocument>

#include "FuzzMain.h"
#include "richtext/core/DocumentFiles.h"

using namespace examora::richtext;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("page.html"), fuzz::bytesOf(data, size));
    QTextDocument document;
    if (!DocumentFiles::load(path, &document).ok())
        return 0;
    QTextDocument again;
    DocumentFiles::readHtml(DocumentFiles::writeHtml(document), QUrl::fromLocalFile(fuzz::folder()), &again);
    return 0;
}
