/*
 * Keeps preview pages as serialized QPicture data appended in one stream, with m_offsets holding
 * each page's start; a page's size is the gap to the next offset, or to the stream's end for the
 * last. page() unpacks one page into m_cache; cachedPageChanged() writes it back and shifts later
 * offsets. The stream is made on the first add().
 */
#include "MetafileList.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>

namespace examora::richtext {

namespace {

/** Writes through to the file, so a full disk is seen at the write that meets it. */
bool writeAll(QIODevice &device, const QByteArray &data)
{
    // A short write counts as failure; a buffer has nothing to flush.
    if (device.write(data) != data.size())
        return false;
    auto *file = qobject_cast<QFileDevice *>(&device);
    return !file || file->flush();
}

// Cuts back a partial write; a device that is neither a file nor a buffer cannot be cut and
// answers false.
bool truncateTo(QIODevice &device, qint64 size)
{
    if (auto *file = qobject_cast<QFileDevice *>(&device))
        return file->resize(size);
    if (auto *buffer = qobject_cast<QBuffer *>(&device)) {
        buffer->buffer().truncate(size);
        return true;
    }
    return false;
}

} // namespace

TMetafileList::TMetafileList(QObject *parent) : QObject(parent) {}

TMetafileList::~TMetafileList() = default;

std::unique_ptr<QIODevice> TMetafileList::makeStream(bool tempFile) const
{
    if (tempFile) {
        auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("PPXXXXXX")));
        if (!file->open())
            return nullptr;
        // Asking for the name links the file into the folder, where it can be found by its "PP" prefix
        // (otherwise the system may keep it nameless).
        if (file->fileName().isEmpty())
            return nullptr;
        return file;
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

qint64 TMetafileList::streamSize() const
{
    return m_stream ? m_stream->size() : 0;
}

QString TMetafileList::tempFileName() const
{
    if (auto *file = qobject_cast<QTemporaryFile *>(m_stream.get()))
        return file->fileName();
    return {};
}

qint64 TMetafileList::pageSize(int index) const
{
    // With offsets 0, 120, 300 and a stream of 450 bytes, page 1 holds 180 bytes and the last page
    // 150.
    const qint64 end = index + 1 < count() ? m_offsets[index + 1] : streamSize();
    return end - m_offsets[index];
}

bool TMetafileList::add(const QPicture &page)
{
    if (!m_stream) {
        m_stream = makeStream(m_useTempFile);
        if (!m_stream)
            return false;
    }
    // The seek is needed because reads in page() leave the position anywhere.
    const qint64 offset = m_stream->size();
    const QByteArray data(page.data(), page.size());
    if (!m_stream->seek(offset) || !writeAll(*m_stream, data)) {
        // Cutting back to the old end keeps only whole pages in the stream, matching the offsets.
        truncateTo(*m_stream, offset);
        return false;
    }
    m_offsets.append(offset);
    emit changed();
    return true;
}

QPicture *TMetafileList::page(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    if (m_cachedIndex == index)
        return &m_cache;
    // Cleared first, so a failed read leaves no index naming a cache that no longer matches it.
    m_cachedIndex = -1;
    const qint64 size = pageSize(index);
    if (!m_stream->seek(m_offsets[index]))
        return nullptr;
    const QByteArray data = m_stream->read(size);
    if (data.size() != size)
        return nullptr;
    m_cache = QPicture();
    if (!data.isEmpty())
        m_cache.setData(data.constData(), uint(data.size()));
    m_cachedIndex = index;
    return &m_cache;
}

bool TMetafileList::cachedPageChanged()
{
    if (m_cachedIndex < 0 || m_cachedIndex >= count())
        return false;
    const int index = m_cachedIndex;
    const qint64 offset = m_offsets[index];
    const qint64 oldSize = pageSize(index);
    const QByteArray data(m_cache.data(), m_cache.size());
    const qint64 difference = data.size() - oldSize;
    const bool pagesFollow = index + 1 < count();

    QByteArray tail;
    // Following pages are read out before the write, which would overwrite their start when the
    // page grows. Page 0 growing from 100 to 130 bytes: the tail from 100 is read, the page
    // written at 0, the tail at 130, and later offsets rise by 30.
    if (difference != 0 && pagesFollow) {
        if (!m_stream->seek(offset + oldSize))
            return false;
        tail = m_stream->readAll();
    }
    if (!m_stream->seek(offset) || !writeAll(*m_stream, data))
        return false;
    if (!tail.isEmpty() && !writeAll(*m_stream, tail))
        return false;
    // The old end is left over: a 450-byte stream whose page shrank by 30 is cut to 420.
    if (difference < 0 && !truncateTo(*m_stream, m_stream->size() + difference))
        return false;
    if (difference != 0)
        for (int i = index + 1; i < count(); ++i)
            m_offsets[i] += difference;
    emit changed();
    return true;
}

bool TMetafileList::replace(int index, const QPicture &picture)
{
    if (index < 0 || index >= count())
        return false;
    m_cache = picture;
    m_cachedIndex = index;
    return cachedPageChanged();
}

void TMetafileList::clear()
{
    m_cache = QPicture();
    m_cachedIndex = -1;
    m_offsets.clear();
    if (auto *file = qobject_cast<QTemporaryFile *>(m_stream.get()))
        file->remove();
    m_stream.reset();
    emit changed();
}

bool TMetafileList::setUseTempFile(bool useTempFile)
{
    if (useTempFile == m_useTempFile)
        return true;
    if (m_stream) {
        std::unique_ptr<QIODevice> other = makeStream(useTempFile);
        // On any failure the new stream is dropped and the old one stays; the offsets still hold,
        // since the copy has the same bytes from 0.
        if (!other || !m_stream->seek(0))
            return false;
        while (!m_stream->atEnd()) {
            const QByteArray block = m_stream->read(1 << 20);
            // An empty block before the end is a read error, which fails the move instead of
            // looping.
            if (block.isEmpty() || !writeAll(*other, block))
                return false;
        }
        if (auto *file = qobject_cast<QTemporaryFile *>(m_stream.get()))
            file->remove();
        m_stream = std::move(other);
    }
    // Without a stream only the choice changes; the first add() makes the chosen kind.
    m_useTempFile = useTempFile;
    return true;
}

} // namespace examora::richtext
