#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QPicture>
#include <QString>

class QIODevice;

namespace examora::richtext {

/**
 * The recorded pages of a preview: every page's picture data one after another in one stream (memory,
 * or with `UseTempFile` a temporary file "PP…" in the system's temporary folder, so that long documents
 * need little memory), the offsets where the pages start, and one page unpacked at a time (the cache).
 * A page that cannot be added (a full disk) leaves the store as it was and is answered with false; the
 * temporary file lives until the store is cleared or destroyed.
 */
class TMetafileList : public QObject
{
    Q_OBJECT

public:
    explicit TMetafileList(QObject *parent = nullptr);
    ~TMetafileList() override;

    int count() const { return int(m_offsets.size()); }

    /** Appends a page at the stream's end; raises changed(). */
    bool add(const QPicture &page);

    /**
     * Page `index` (from 0), unpacked into the cache unless the cache holds it already; nullptr for an
     * index outside the store or data that cannot be read. The picture stays owned by the store and is
     * valid until another page is asked for; after changing it, call cachedPageChanged().
     */
    QPicture *page(int index);
    /** The page the cache holds, -1 for none. */
    int cachedIndex() const { return m_cachedIndex; }

    /**
     * Writes the cached page back in place. Pages that follow keep their data and move by the
     * difference in size; a smaller page shrinks the stream. Raises changed().
     */
    bool cachedPageChanged();
    /** Puts `picture` into the cache as page `index` and writes it back in place. */
    bool replace(int index, const QPicture &picture);

    /** Drops every page, the cache and the stream; a temporary file is deleted. Raises changed(). */
    void clear();

    bool useTempFile() const { return m_useTempFile; }
    /** Moves the pages that exist into storage of the other kind; false (and nothing changed) when the
     *  copy cannot be made. */
    bool setUseTempFile(bool useTempFile);

    /** The temporary file holding the pages; empty while they are in memory or there are none. */
    QString tempFileName() const;
    /** The stream's size in bytes. */
    qint64 streamSize() const;

signals:
    /** The set of pages changed: one added, rewritten or all cleared. */
    void changed();

private:
    std::unique_ptr<QIODevice> makeStream(bool tempFile) const;
    qint64 pageSize(int index) const;

    std::unique_ptr<QIODevice> m_stream;
    QList<qint64> m_offsets;
    QPicture m_cache;
    int m_cachedIndex = -1;
    bool m_useTempFile = false;
};

} // namespace examora::richtext
