/*
 * Implements the "rtf convert IN OUT" command. runRichText accepts only the exact argument shape
 * and hands both paths to convert. convert first checks that both names have a known format, then
 * loads IN into a QTextDocument with DocumentFiles::load and writes it back out with
 * DocumentFiles::save. Every failure prints one message on err and returns ExitFailure; a finished
 * conversion returns 0.
 */
#include <QTextDocument>

#include "Commands.h"
#include "richtext/core/DocumentFiles.h"

namespace examora::cli {

namespace {

const char *const RichTextUsage = "usage: examora-cli rtf convert IN OUT\n"
                                  "       IN ends in .rtf, .txt, .htm or .html; OUT also in .odt\n";

int convert(const QString &in, const QString &out, QTextStream &err)
{
    using richtext::DocumentFiles;
    using richtext::DocumentFormat;
    // Both names are checked before anything is read, so a wrong output name costs no work.
    for (const QString &path : {in, out}) {
        const DocumentFormat format = richtext::documentFormatFor(path);
        // OpenDocument is accepted only as an output. For "a.odt b.rtf" the first pass finds
        // OpenDocument with path == in and reports a.odt as an unknown format. For "a.rtf b.odt"
        // both passes go through.
        if (format == DocumentFormat::Unknown || (format == DocumentFormat::OpenDocument && path == in)) {
            // The DocumentResult is filled by hand so that the unknown-format case prints the same
            // wording as the load and save failures. It does not run through forTerminal as those
            // do.
            richtext::DocumentResult unknown;
            unknown.status = richtext::DocumentResult::Status::UnknownFormat;
            unknown.path = path;
            err << unknown.message() << '\n';
            return ExitFailure;
        }
    }
    QTextDocument document;
    const richtext::DocumentResult loaded = DocumentFiles::load(in, &document);
    if (!loaded.ok()) {
        err << forTerminal(loaded.message()) << '\n';
        return ExitFailure;
    }
    const richtext::DocumentResult saved = DocumentFiles::save(document, out);
    if (!saved.ok()) {
        err << forTerminal(saved.message()) << '\n';
        return ExitFailure;
    }
    return 0;
}

} // namespace

int runRichText(const QStringList &args, QTextStream &, QTextStream &err)
{
    // The command needs exactly three arguments with "convert" first. Extra or missing arguments,
    // or any other word in place of convert, print the usage text.
    if (args.size() == 3 && args.at(0) == QLatin1String("convert"))
        return convert(args.at(1), args.at(2), err);
    err << RichTextUsage;
    return ExitFailure;
}

} // namespace examora::cli
