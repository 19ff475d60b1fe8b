#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include "richtext/core/LocalResources.h"

/** A picture the document holds for name: read, decoded and not empty (a refused one counts as none). */
inline bool pictureLoaded(const QTextDocument &doc, const QString &name)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (examora::richtext::LocalResources::isRefusedPicture(v))
        return false;
    if (v.userType() == QMetaType::QPixmap)
        return !v.value<QPixmap>().isNull();
    if (v.userType() == QMetaType::QImage)
        return !v.value<QImage>().isNull();
    return !QImage::fromData(v.toByteArray()).isNull();
}
