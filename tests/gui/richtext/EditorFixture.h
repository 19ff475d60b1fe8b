/*
 * Gives GUI tests a shown rich text form, with helpers to load plain text that has one protected
 * span, select a range and read the text back, plus two small file helpers. Call setText before
 * select, because it replaces the whole document.
 */
#pragma once

#include <memory>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "base/core/ScriptedPrompter.h"
#include "richtext/core/TextProperties.h"
#include "richtext/ui/RichTextEdit.h"
#include "richtext/ui/TRichTextForm.h"

/** The editor window shown, with a scripted prompter in place of the user. */
struct EditorFixture
{
    /* Declared before form, so it is built first and outlives the form. */
    examora::base::ScriptedPrompter prompter;
    examora::richtext::TRichTextForm form{nullptr};

    EditorFixture()
    {
        form.show();
        form.activateWindow();
        (void)QTest::qWaitForWindowExposed(&form);
    }

    examora::richtext::RichTextEdit *editor() const { return form.Editor(); }

    /** Replaces the text with plain, then puts protected text at from..to, as a file would. */
    void setText(const QString &plain, int protectFrom = -1, int protectTo = -1)
    {
        /* Protected changes are allowed only while the fixture writes, then switched off before
           the test acts. */
        editor()->setAllowProtectedChange(true);
        editor()->setPlainText(plain);
        /* The default -1 means no span; for example setText("abcdef", 2, 4) protects "cd". */
        if (protectFrom >= 0) {
            QTextCursor cursor(form.document());
            cursor.setPosition(protectFrom);
            cursor.setPosition(protectTo, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setProperty(examora::richtext::TextProperty::Protected, true);
            cursor.mergeCharFormat(format);
        }
        editor()->setAllowProtectedChange(false);
        /* Cleared so only the test's own edits mark the document modified. */
        form.document()->setModified(false);
        editor()->setFocus();
    }

    void select(int from, int to)
    {
        QTextCursor cursor(form.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor()->setTextCursor(cursor);
    }

    QString text() const { return form.document()->toPlainText(); }
};

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    /* A failed open yields an empty array, the same as an empty file. */
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    /* True only when the file opens and every byte is written. */
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
