/*
 * Turns \pict and \object groups into images for the text document. Control words, along with hex
 * or binary data, collect in one State that begin resets. finish takes that state: it decodes PNG
 * and JPEG with QImage and keeps their bytes, and it sends every other picture to opaque, as
 * object does for embedded objects. opaque stores the group's raw RTF on the format and draws or
 * reuses a labelled grey placeholder, caching drawn images by size and label.
 */
#include "RtfPictures.h"

#include <algorithm>
#include <utility>

#include <QColor>
#include <QGuiApplication>
#include <QPainter>

#include "RtfLexer.h"
#include "RtfUnits.h"
#include "TextProperties.h"

namespace examora::richtext::rtf {

namespace {

constexpr int kMaxPictureSide = 8000; // pixels shown
constexpr int kPlaceholderSide = 400; // pixels drawn for a placeholder before scaling
// The number of distinct placeholders drawn; any new key after that shares one 8×8 image.
constexpr qsizetype kMaxPlaceholderPictures = 200;

QImage placeholderImage(int width, int height, const QString &label)
{
    // Only the drawing shrinks so that its longer side fits in 400 pixels, while the shown size
    // stays on the format. 1600×800 draws at 400×200, and 300×100 keeps scale 1.
    const double scale = std::min(1.0, double(kPlaceholderSide) / std::max(width, height));
    // Each side is at least 8 pixels, so 2000×10 draws at 400×8 rather than 400×2.
    const int w = std::max(8, int(width * scale));
    const int h = std::max(8, int(height * scale));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter p(&image);
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
    p.drawLine(0, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, 0);
    // Text needs fonts, which only a GUI application has.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && w >= 40 && h >= 16) {
        QFont font = p.font();
        // The font is a fifth of the drawn height, kept within 9 to 16 pixels: a height of 200
        // gives 16, and 50 gives 10.
        font.setPixelSize(std::clamp(h / 5, 9, 16));
        p.setFont(font);
        p.setPen(QColor(0x55, 0x55, 0x55));
        // The label shows the requested size, not the drawn one.
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, label + QStringLiteral("\n%1 × %2").arg(width).arg(height));
    }
    return image;
}

/** The number after `key` in the first 4 KB of an object group; 0 when it is not there. */
int objectNumber(QByteArrayView raw, const char *key)
{
    // Only the first 4096 bytes are searched, so a key placed after them counts as absent.
    const QByteArray head = raw.first(std::min<qsizetype>(raw.size(), 4096)).toByteArray();
    const qsizetype at = head.indexOf(key);
    if (at < 0)
        return 0;
    qsizetype i = at + qsizetype(qstrlen(key));
    int v = 0;
    // Digits are read until the value reaches a million, which keeps it within int. A key with no
    // digits after it gives 0.
    while (i < head.size() && head.at(i) >= '0' && head.at(i) <= '9' && v < 1000000)
        v = v * 10 + (head.at(i++) - '0');
    return v;
}

} // namespace

void Pictures::begin()
{
    // Resetting clears the data, the pending nibble and the sizes, so a picture never inherits the
    // previous one's values.
    m_pict = State();
}

void Pictures::word(PictOp op, int value, int param)
{
    switch (op) {
    case PictOp::Kind:
        m_pict.kind = PictKind(value);
        return;
    case PictOp::Size: {
        // Sizes are clamped to 0..1000000; 0 means absent to shownSize and finish.
        const int size = std::clamp(param, 0, 1000000);
        switch (PictSize(value)) {
        case PictSize::Width:
            m_pict.picw = size;
            return;
        case PictSize::Height:
            m_pict.pich = size;
            return;
        case PictSize::GoalWidth:
            m_pict.wgoal = size;
            return;
        case PictSize::GoalHeight:
            m_pict.hgoal = size;
            return;
        }
        return;
    }
    case PictOp::Scale:
        (value == 0 ? m_pict.scalex : m_pict.scaley) = std::clamp(param, 1, 10000);
        return;
    }
}

void Pictures::addHex(std::string_view text)
{
    for (const char c : text) {
        // Characters that are not hex digits, such as line ends, are skipped without breaking a
        // pair of digits.
        const int v = lexer::hexValue(c);
        if (v < 0)
            continue;
        // Two digits make one byte, high nibble first: "4" then "1" append 4*16+1 = 65. An odd
        // last digit stays pending and is dropped.
        if (m_pict.pendingNibble < 0) {
            m_pict.pendingNibble = v;
        } else {
            m_pict.data.append(char(m_pict.pendingNibble * 16 + v));
            m_pict.pendingNibble = -1;
        }
    }
}

void Pictures::addBinary(std::string_view data)
{
    m_pict.data.append(data.data(), qsizetype(data.size()));
}

QSizeF Pictures::shownSize(const State &pict, int naturalWidth, int naturalHeight)
{
    // Goal sizes in twips take the place of the natural size, and the scale percentages then apply
    // to either. A natural width of 200 at \picscalex50 shows as 100.
    double w = pict.wgoal > 0 ? twipsToPixels(pict.wgoal) : naturalWidth;
    double h = pict.hgoal > 0 ? twipsToPixels(pict.hgoal) : naturalHeight;
    w = w * pict.scalex / 100.0;
    h = h * pict.scaley / 100.0;
    return QSizeF(std::clamp(w, 1.0, double(kMaxPictureSide)), std::clamp(h, 1.0, double(kMaxPictureSide)));
}

ShownPicture Pictures::finish(QByteArrayView rawGroup)
{
    // std::exchange leaves m_pict reset for the next picture.
    const State pict = std::exchange(m_pict, State());
    if (pict.kind == PictKind::Png || pict.kind == PictKind::Jpeg) {
        const char *kind = pict.kind == PictKind::Png ? "png" : "jpeg";
        QImage image;
        // A PNG or JPEG that fails to decode falls through to the placeholder path below.
        if (image.loadFromData(pict.data, kind)) {
            const QSizeF size = shownSize(pict, image.width(), image.height());
            ShownPicture shown{image, QTextImageFormat()};
            shown.format.setWidth(size.width());
            shown.format.setHeight(size.height());
            shown.format.setProperty(TextProperty::PictureData, pict.data);
            shown.format.setProperty(TextProperty::PictureKind, QString::fromLatin1(kind));
            return shown;
        }
    }
    // Metafiles give \picw and \pich in hundredths of a millimetre, bitmaps in pixels.
    const PictKind k = pict.kind;
    const bool metafile = k == PictKind::Wmf || k == PictKind::Emf || k == PictKind::Mac || k == PictKind::Os2;
    // \picw2540 on a metafile gives 2540 × 96 / 2540 = 96 pixels; bitmaps use \picw directly.
    const int naturalW = metafile ? int(pict.picw * 96.0 / 2540.0) : pict.picw;
    const int naturalH = metafile ? int(pict.pich * 96.0 / 2540.0) : pict.pich;
    // A missing or zero size falls back to 96 pixels before goals and scaling apply.
    const QSizeF size = shownSize(pict, naturalW > 0 ? naturalW : 96, naturalH > 0 ? naturalH : 96);
    static const char *const labels[] = {"Picture", "PNG",           "JPEG", "EMF",   "WMF",
                                         "PICT",    "OS/2 metafile", "DIB",  "Bitmap"};
    return opaque(rawGroup, QString::fromLatin1(labels[int(k)]), int(size.width()), int(size.height()));
}

ShownPicture Pictures::object(QByteArrayView rawGroup)
{
    // \objw and \objh give the size in twips.
    const int w = objectNumber(rawGroup, "\\objw");
    const int h = objectNumber(rawGroup, "\\objh");
    return opaque(rawGroup, QStringLiteral("Object"), w > 0 ? int(twipsToPixels(w)) : 96,
                  h > 0 ? int(twipsToPixels(h)) : 96);
}

ShownPicture Pictures::opaque(QByteArrayView rawGroup, const QString &label, int width, int height)
{
    // Objects pass through here too, so they get the same 1..8000 range as pictures.
    width = std::clamp(width, 1, kMaxPictureSide);
    height = std::clamp(height, 1, kMaxPictureSide);
    ShownPicture shown;
    shown.format.setWidth(width);
    shown.format.setHeight(height);
    shown.format.setProperty(TextProperty::OpaqueRtf, rawGroup.toByteArray());
    // Drawing a placeholder costs far more than reading its group: the same size and kind share one
    // picture, and past a few hundred the rest get a plain grey box.
    const QString key = QStringLiteral("%1x%2 %3").arg(width).arg(height).arg(label);
    // Because the key joins size and label, a 96×96 WMF and a 96×96 EMF get separate images, while
    // every 96×96 WMF shares one.
    shown.image = m_placeholders.value(key);
    if (shown.image.isNull()) {
        // Once 200 images are cached, every new size or kind gets the shared 8×8 box, made on
        // first need. The format still carries the full size.
        if (m_placeholders.size() < kMaxPlaceholderPictures) {
            shown.image = placeholderImage(width, height, label);
            m_placeholders.insert(key, shown.image);
        } else {
            if (m_plainPlaceholder.isNull()) {
                m_plainPlaceholder = QImage(8, 8, QImage::Format_RGB32);
                m_plainPlaceholder.fill(QColor(0xEE, 0xEE, 0xEE));
            }
            shown.image = m_plainPlaceholder;
        }
    }
    return shown;
}

} // namespace examora::richtext::rtf
