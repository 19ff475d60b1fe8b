#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>

#include "base/core/Folders.h"
#include "base/core/TextFile.h"

namespace examora::shell {

namespace {

// The two words of each yes/no line, for the option on and off. Reading compares exactly with the
// word that differs from the default; anything else keeps the default.
struct YesNo
{
    int line;
    const char *on;
    const char *off;
};

constexpr YesNo kSound{SettingsLine::Sound, "sound on", "sound off"};
constexpr YesNo kCase{SettingsLine::CaseSensitive, "case sensitive", "not case sensitive"};
constexpr YesNo kSkipping{SettingsLine::Skipping, "Allow skipping", "Do not allow skipping"};
constexpr YesNo kTimeLimit{SettingsLine::TimeLimit, "TimeLimit", "No TimeLimit"};
constexpr YesNo kNoFeedback{SettingsLine::Feedback, "No feedback", "normal"};
constexpr YesNo kNoResults{SettingsLine::ResultsTable, "No results table", "Enable results"};
constexpr YesNo kMix{SettingsLine::MixAnswers, "Mix Answers", "No Mix Answers"};
constexpr YesNo kAutoId{SettingsLine::AutoIdNo, "Auto ID No", "NO Auto ID No"};
constexpr YesNo kChoice{SettingsLine::ChoiceGroup, "show Choice", "hide Choice"};
constexpr YesNo kOptions{SettingsLine::OptionsGroup, "show Options", "hide Options"};

const QString kPreventCheatingWord = QStringLiteral("Mogeln verhindern");
const QString kNormalState = QStringLiteral("wsNormal");
const QString kMaximisedState = QStringLiteral("wsMaximized");

constexpr int kDefaultMinutes = 45;

// Window coordinates beyond the largest size a window may take are no placement anybody saved; kept
// within it, a position plus a size still fits an int.
constexpr int kLargestCoordinate = 16777215;

// Far beyond any settings file (44 short lines); anything larger is not one of ours.
constexpr qint64 kLargestSettingsFile = 1024 * 1024;

QString word(const YesNo &w, bool on)
{
    return QString::fromLatin1(on ? w.on : w.off);
}

} // namespace

QString SettingsFile::fileName()
{
    return QStringLiteral("Examora.ini");
}

QString SettingsFile::defaultPath()
{
    return base::Folders::programFolder() + fileName();
}

SettingsFile::SettingsFile()
{
    padToMinimum();
}

SettingsFile::LoadOutcome SettingsFile::load(const QString &path)
{
    m_path = path;
    m_unreadable = false;
    LoadOutcome outcome = LoadOutcome::Loaded;
    const QFileInfo info(path);
    if (info.exists()) {
        // A pipe would wait for a writer and a device might never end: neither is read, nor a file
        // too large to be ours. Like an unreadable file they are left alone.
        const std::optional<QByteArray> bytes = base::readRegularFile(path, kLargestSettingsFile);
        if (bytes) {
            m_lines = base::decodeMixedLines(*bytes);
        } else {
            m_lines.clear();
            m_unreadable = true;
            outcome = LoadOutcome::Unreadable;
        }
    } else {
        m_lines.clear();
        outcome = base::writeMixedLines(path, m_lines) ? LoadOutcome::Created : LoadOutcome::NotCreated;
    }
    padToMinimum();
    return outcome;
}

bool SettingsFile::save() const
{
    if (m_path.isEmpty() || m_unreadable)
        return false;
    // Replacing through a temporary file would ignore a read-only settings file, which schools use
    // to lock the options; such a file stays as it is, whoever runs the program.
    const QFileInfo existing(m_path);
    // The mode bits, not WriteUser: that one says whether we may, and the superuser always may.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & anyWrite)))
        return false;
    return base::writeMixedLines(m_path, m_lines);
}

QString SettingsFile::line(int i) const
{
    return m_lines.value(i);
}

void SettingsFile::setLine(int i, const QString &text)
{
    if (i < 0)
        return;
    while (m_lines.size() <= i)
        m_lines.append(QString());
    m_lines[i] = text;
}

void SettingsFile::padToMinimum()
{
    while (m_lines.size() < MinimumLines)
        m_lines.append(QString());
}

int SettingsFile::toInt(const QString &text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

OptionSettings SettingsFile::readOptions() const
{
    const auto is = [this](int lineNo, const char *w) { return line(lineNo) == QLatin1String(w); };
    OptionSettings o;
    o.sound = !is(kSound.line, kSound.off);
    o.caseSensitive = !is(kCase.line, kCase.off);
    o.preventCheating = line(SettingsLine::PreventCheating) == kPreventCheatingWord;
    o.allowSkipping = is(kSkipping.line, kSkipping.on);
    o.timeLimit = is(kTimeLimit.line, kTimeLimit.on);
    o.timeLimitMinutes = timeLimitMinutes();
    o.noFeedback = is(kNoFeedback.line, kNoFeedback.on);
    o.noResultsTable = is(kNoResults.line, kNoResults.on);
    o.mixAnswers = is(kMix.line, kMix.on);
    o.autoIdNo = !is(kAutoId.line, kAutoId.off);
    o.showChoiceGroup = !is(kChoice.line, kChoice.off);
    o.showOptionsGroup = !is(kOptions.line, kOptions.off);
    return o;
}

int SettingsFile::timeLimitMinutes() const
{
    return qMax(1, toInt(line(SettingsLine::TimeLimitMinutes), kDefaultMinutes));
}

bool SettingsFile::mainWindowMaximised() const
{
    return line(SettingsLine::WindowState) != kNormalState;
}

QRect SettingsFile::readRect(int firstLine, const QRect &def) const
{
    const auto value = [this](int lineNo, int def) {
        return qBound(-kLargestCoordinate, toInt(line(lineNo), def), kLargestCoordinate);
    };
    return QRect(value(firstLine, def.x()), value(firstLine + 1, def.y()), value(firstLine + 2, def.width()),
                 value(firstLine + 3, def.height()));
}

QRect placementWithin(const QRect &placement, const QRect &available)
{
    if (available.isEmpty())
        return placement;
    const int width = qBound(1, placement.width(), available.width());
    const int height = qBound(1, placement.height(), available.height());
    const int x = qBound(available.left(), placement.x(), available.left() + available.width() - width);
    const int y = qBound(available.top(), placement.y(), available.top() + available.height() - height);
    return QRect(x, y, width, height);
}

void SettingsFile::writeRect(int firstLine, const QRect &rect)
{
    setLine(firstLine, QString::number(rect.x()));
    setLine(firstLine + 1, QString::number(rect.y()));
    setLine(firstLine + 2, QString::number(rect.width()));
    setLine(firstLine + 3, QString::number(rect.height()));
}

QRect SettingsFile::mainWindowGeometry() const
{
    return readRect(SettingsLine::WindowLeft, QRect(30, 30, 600, 400));
}

QRect SettingsFile::previewGeometry() const
{
    return readRect(SettingsLine::PreviewLeft, QRect(50, 40, 600, 400));
}

QRect SettingsFile::editorGeometry() const
{
    return readRect(SettingsLine::EditorLeft, QRect(50, 40, 800, 600));
}

PageMargins SettingsFile::pageMargins() const
{
    const PageMargins def;
    return PageMargins{
        toInt(line(SettingsLine::MarginTop), def.top), toInt(line(SettingsLine::MarginBottom), def.bottom),
        toInt(line(SettingsLine::MarginLeft), def.left), toInt(line(SettingsLine::MarginRight), def.right)};
}

bool SettingsFile::pageNumbers() const
{
    return line(SettingsLine::PageNumbers) == QLatin1String("PageNoPrint");
}

void SettingsFile::storeOptions(const OptionSettings &o)
{
    setLine(kSound.line, word(kSound, o.sound));
    setLine(kCase.line, word(kCase, o.caseSensitive));
    setLine(kSkipping.line, word(kSkipping, o.allowSkipping));
    setLine(kTimeLimit.line, word(kTimeLimit, o.timeLimit));
    setLine(kNoFeedback.line, word(kNoFeedback, o.noFeedback));
    setLine(kNoResults.line, word(kNoResults, o.noResultsTable));
    setLine(SettingsLine::TimeLimitMinutes, QString::number(o.timeLimitMinutes));
    setLine(kMix.line, word(kMix, o.mixAnswers));
    setLine(kAutoId.line, word(kAutoId, o.autoIdNo));
    setLine(kChoice.line, word(kChoice, o.showChoiceGroup));
    setLine(kOptions.line, word(kOptions, o.showOptionsGroup));
}

void SettingsFile::storeMainWindowNormal(const QRect &geometry)
{
    writeRect(SettingsLine::WindowLeft, geometry);
    setLine(SettingsLine::WindowState, kNormalState);
}

void SettingsFile::storeMainWindowMaximised()
{
    setLine(SettingsLine::WindowState, kMaximisedState);
}

} // namespace examora::shell
