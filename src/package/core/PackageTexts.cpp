/*
 * Builds the texts that package handling shows the user in the interface language. Each is either
 * an English and German pair chosen by InterfaceTexts::byLanguage or a stored interface line.
 * Placeholders "%s" are filled in order by InterfaceTexts::format, and line breaks are CR LF.
 */
#include "PackageTexts.h"

#include "base/core/InterfaceTexts.h"

namespace examora::package::texts {

using base::InterfaceTexts;

namespace {
// Caps how many entry names the not-unpacked message lists one by one.
constexpr int kNamedAtMost = 20;
}

QString untitled()
{
    return InterfaceTexts::byLanguage(u"Save the questionnaire under a name before you lock it.",
                                      u"Speichern Sie den Fragebogen unter einem Namen, bevor Sie ihn sperren.");
}

QString writeFailed(const QString &packagePath, const QString &reason)
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(u"The package %s could not be written:\r\n%s",
                                                             u"Das Paket %s konnte nicht geschrieben werden:\r\n%s"),
                                  {packagePath, reason});
}

QString notUnpacked(const QStringList &entryNames)
{
    // Example: with 25 names, the first 20 are listed, then "... and 5 more". With 20 or fewer,
    // every name is listed and no count line is added.
    QStringList named = entryNames.mid(0, kNamedAtMost);
    if (entryNames.size() > kNamedAtMost)
        named << InterfaceTexts::format(InterfaceTexts::byLanguage(u"... and %s more", u"... und %s weitere"),
                                        {QString::number(entryNames.size() - kNamedAtMost)});
    return InterfaceTexts::format(InterfaceTexts::byLanguage(u"These files of the package were not unpacked:\r\n%s",
                                                             u"Diese Dateien des Pakets wurden nicht entpackt:\r\n%s"),
                                  {named.join(QStringLiteral("\r\n"))});
}

QString passwordCaption()
{
    return InterfaceTexts::line(base::Line::PackageLabel1Caption);
}

QString wrongPassword()
{
    // The trailing space matters because ReadPackage puts this text directly in front of
    // passwordLabel() after a wrong answer.
    return InterfaceTexts::byLanguage(u"Wrong password. ", u"Falsches Passwort. ");
}

QString passwordLabel()
{
    return InterfaceTexts::line(base::Line::PasswordLabel1Caption);
}

} // namespace examora::package::texts
