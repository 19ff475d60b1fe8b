#pragma once

#include <QTextFormat>

namespace examora::richtext {

/**
 * Properties that Qt's text formats have no place for, kept in the formats themselves so that
 * copying, undo and the writer carry them along with the text.
 *
 * - Hidden (bool, character format): text a word processor does not show unless asked to (RTF \v).
 *   Qt lays it out like any other text; the editor decides how to show it.
 * - Protected (bool, character format): text the user may not change (RTF \protect); the editor
 *   refuses edits that touch it.
 * - Disabled (bool, character format): text a rich edit control greys out (RTF \disabled).
 * - PictureData (QByteArray, image format): the original bytes of a PNG or JPEG picture, written
 *   back unchanged instead of a re-encoded image.
 * - PictureKind (QString, image format): "png" or "jpeg" for PictureData.
 * - OpaqueRtf (QByteArray, image format): an RTF group this program cannot show (a Windows or
 *   enhanced metafile, a Macintosh picture, an embedded object, an unknown picture type), kept byte
 *   for byte. The document shows a placeholder picture of the same size in its place and the writer
 *   puts the group back, so nothing is lost by opening and saving.
 * - ListStart (int, list format): the number of a numbered list's first item when it is not 1.
 *   QTextList counts from 1; the writer and the text form use this value.
 */
namespace TextProperty {
enum : int
{
    Hidden = QTextFormat::UserProperty + 0x5200,
    Protected,
    PictureData,
    PictureKind,
    OpaqueRtf,
    ListStart,
    Disabled,
};
} // namespace TextProperty

/** True when the format marks its text hidden. */
inline bool isHidden(const QTextFormat &format)
{
    return format.boolProperty(TextProperty::Hidden);
}

/** True when the format marks its text disabled (shown greyed). */
inline bool isDisabled(const QTextFormat &format)
{
    return format.boolProperty(TextProperty::Disabled);
}

/** True when the format marks its text protected. */
inline bool isProtected(const QTextFormat &format)
{
    return format.boolProperty(TextProperty::Protected);
}

} // namespace examora::richtext
