#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include "interchange/core/QuestionDraft.h"

/** What a format calls its kinds of question that the drafts share, as a draft's description names them. */
struct KindWords
{
    QString choice; ///< followed by "single" or "multiple"
    QString typed;  ///< followed by "case" where case counts
};

inline QString describeText(const examora::interchange::DraftText &text)
{
    using examora::interchange::TextFormat;
    QString format = QStringLiteral("plain");
    switch (text.format) {
    case TextFormat::Html:
        format = QStringLiteral("html");
        break;
    case TextFormat::Markdown:
        format = QStringLiteral("markdown");
        break;
    case TextFormat::Plain:
        break;
    }
    return format + QStringLiteral(": ") + text.text;
}

/** A draft as lines a person can compare: kind, title, texts with their formats, answers, files, what was left out. */
inline QString describeDraft(const examora::interchange::DraftQuestion &q, const KindWords &words)
{
    using namespace examora::interchange;
    QStringList lines;
    switch (q.kind) {
    case DraftKind::MultipleChoice:
        lines << words.choice + (q.singleAnswer ? QStringLiteral(" single") : QStringLiteral(" multiple"));
        break;
    case DraftKind::TrueFalse:
        lines << QStringLiteral("truefalse");
        break;
    case DraftKind::ShortAnswer:
        lines << words.typed + (q.caseSensitive ? QStringLiteral(" case") : QString());
        break;
    case DraftKind::Unsupported:
        lines << QStringLiteral("unsupported ") + q.kindName;
        break;
    }
    if (!q.title.isEmpty())
        lines << QStringLiteral("title ") + q.title;
    lines << QStringLiteral("text ") + describeText(q.text);
    for (const DraftAnswer &a : q.answers) {
        QString line = QStringLiteral("answer ") + QString::number(a.fraction) + u' ' + describeText(a.text);
        if (!a.feedback.isEmpty())
            line += QStringLiteral(" | feedback ") + describeText(a.feedback);
        lines << line;
    }
    if (!q.generalFeedback.isEmpty())
        lines << QStringLiteral("general ") + describeText(q.generalFeedback);
    for (const DraftText &hint : q.hints)
        lines << QStringLiteral("hint ") + describeText(hint);
    for (const DraftFile &file : q.files)
        lines << QStringLiteral("file %1 = %2").arg(file.name, QString::fromLatin1(file.data));
    for (const QString &what : q.leftOut)
        lines << QStringLiteral("left out: ") + what;
    return lines.join(u'\n');
}

inline QStringList titles(const QList<examora::interchange::DraftQuestion> &drafts)
{
    QStringList list;
    for (const examora::interchange::DraftQuestion &d : drafts)
        list << d.title;
    return list;
}

/** Writes the bytes, making the folders on the way. */
inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
