/*
 * Holds a questionnaire as its raw lines and applies the header rules around reading and saving.
 * read checks that the file exists, reads it as Windows-1252 and passes the lines to load, which
 * keeps them only under an accepted header. save pads the question blocks, writes the header that
 * the markers call for, and hands the lines to base::writeLines1252. ReadResult carries the
 * outcome, and reportReadError shows its message.
 */
#include "Questionnaire.h"

#include <QFileInfo>

#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"

namespace examora::questionnaire {

using base::InterfaceTexts;

HeaderVersion headerVersion(const QString &firstLine)
{
    if (firstLine == kHeader10)
        return HeaderVersion::V10;
    if (firstLine == kHeader20)
        return HeaderVersion::V20;
    return HeaderVersion::Invalid;
}

QString headerLine(HeaderVersion version)
{
    switch (version) {
    case HeaderVersion::V10:
        return kHeader10;
    case HeaderVersion::V20:
        return kHeader20;
    case HeaderVersion::Invalid:
        break;
    }
    return {};
}

QString ReadResult::message() const
{
    switch (status) {
    case Status::Ok:
        break;
    case Status::FileMissing:
        // The path is appended to the interface text, so the message follows the language in force
        // at the moment it is asked for.
        return InterfaceTexts::text(base::Text::FileNotFound) + path;
    case Status::Unreadable:
        return systemReason;
    case Status::NotAQuestionnaire:
        return InterfaceTexts::text(base::Text::NoValidQuestionnaire);
    }
    return {};
}

Questionnaire Questionnaire::createNew()
{
    QStringList lines(HeaderLines + BlockSize);
    lines[3] = kNormalFont;
    // lineIndex(1, Marker) is 4 + 5 = 9, so question 1 starts as a typed answer.
    lines[lineIndex(1, BlockLine::Marker)] = QStringLiteral("4");
    return Questionnaire(std::move(lines));
}

ReadResult Questionnaire::read(const QString &path)
{
    // The lines are cleared first, so every failure below leaves them empty.
    m_lines.clear();
    ReadResult result;
    result.path = path;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        result.status = ReadResult::Status::FileMissing;
        return result;
    }
    QStringList lines;
    if (!base::readLines1252(path, lines, &result.systemReason)) {
        result.status = ReadResult::Status::Unreadable;
        return result;
    }
    // load yields only Ok or NotAQuestionnaire. The path and systemReason come from this method's
    // own result.
    const ReadResult checked = load(std::move(lines));
    result.status = checked.status;
    return result;
}

ReadResult Questionnaire::load(QStringList lines)
{
    ReadResult result;
    if (hasValidHeader(lines))
        m_lines = std::move(lines);
    else {
        m_lines.clear();
        result.status = ReadResult::Status::NotAQuestionnaire;
    }
    return result;
}

bool Questionnaire::hasValidHeader(const QStringList &lines)
{
    return !lines.isEmpty() && questionnaire::headerVersion(lines.first()) != HeaderVersion::Invalid;
}

int Questionnaire::questionCount(const QStringList &lines)
{
    // A list shorter than the header would give a negative count with truncating division.
    if (lines.size() < HeaderLines)
        return 0;
    // 27 lines give (27 - 4) / 10 = 2 questions; the three extra lines belong to no question.
    return static_cast<int>((lines.size() - HeaderLines) / BlockSize);
}

void Questionnaire::setLine(int index, const QString &text)
{
    if (index < 0)
        return;
    if (index >= m_lines.size())
        m_lines.resize(index + 1);
    m_lines[index] = text;
}

void Questionnaire::padToQuestion(int n)
{
    // An n below 0 counts as 0, so the wanted size is never less than the four header lines; n = 3
    // asks for 34 lines.
    const qsizetype wanted = qsizetype(HeaderLines) + qsizetype(BlockSize) * qMax(n, 0);
    if (m_lines.size() < wanted)
        m_lines.resize(wanted);
}

HeaderVersion Questionnaire::versionForSave() const
{
    const int n = questionCount();
    for (int k = 1; k <= n; ++k)
        if (m_lines.at(lineIndex(k, BlockLine::Marker)).size() > 1)
            return HeaderVersion::V20;
    return HeaderVersion::V10;
}

bool Questionnaire::save(const QString &path, int highestQuestion, QString *error)
{
    // Padding comes first, so that versionForSave counts every question up to highestQuestion.
    padToQuestion(highestQuestion);
    // The header is decided on every save, so removing the last marker longer than one character
    // writes 1.0 again.
    setLine(0, headerLine(versionForSave()));
    return base::writeLines1252(path, m_lines, error);
}

void reportReadError(const ReadResult &result)
{
    if (result.ok())
        return;
    base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, result.message());
}

} // namespace examora::questionnaire
