#pragma once

#include <string_view>

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTextImageFormat>

#include "RtfKeywords.h"

namespace examora::richtext::rtf {

/** What a picture or object group shows: the image to register and the format that names it. */
struct ShownPicture
{
    QImage image;
    QTextImageFormat format; ///< its name is left for the document to give
};

/**
 * The \pict and \object destinations. PNG and JPEG pictures become images that keep their original
 * bytes; every other picture, a PNG or JPEG that does not decode, and every embedded object become a
 * placeholder of the same size that keeps its group's RTF byte for byte, so saving loses nothing.
 * Sizes are clamped to a sane range; placeholders of the same size and kind share one image.
 */
class Pictures
{
public:
    /** \pict starts: the previous picture's properties are forgotten. */
    void begin();
    void word(PictOp op, int value, int param);
    /** Text of the picture: hex digits of its data; other characters are ignored. */
    void addHex(std::string_view text);
    /** \bin data of the picture. */
    void addBinary(std::string_view data);

    /** The picture whose group, braces included, is rawGroup has ended. */
    ShownPicture finish(QByteArrayView rawGroup);
    /** An embedded object's group, braces included: shown at its \objw and \objh. */
    ShownPicture object(QByteArrayView rawGroup);

private:
    struct State
    {
        PictKind kind = PictKind::Unknown;
        int picw = 0;
        int pich = 0;
        int wgoal = 0;
        int hgoal = 0;
        int scalex = 100;
        int scaley = 100;
        QByteArray data;
        int pendingNibble = -1;
    };

    static QSizeF shownSize(const State &pict, int naturalWidth, int naturalHeight);
    ShownPicture opaque(QByteArrayView rawGroup, const QString &label, int width, int height);

    State m_pict;
    QHash<QString, QImage> m_placeholders;
    QImage m_plainPlaceholder;
};

} // namespace examora::richtext::rtf
