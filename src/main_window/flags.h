#pragma once

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// The flags of the language window, drawn in code from their simple public designs (bands,
// crosses, plain shapes; coats of arms reduced to a few shapes), so no picture files are
// needed and they stay sharp at any size.
namespace flags {

// True when there is a drawing for the language file `fileName` (for example
// "Germany.lng").
bool hasFlag(const QString& fileName);

// Draws the flag of the language file `fileName` stretched over `rect`; nothing for an
// unknown file.
void paintFlag(QPainter& painter, const QRectF& rect, const QString& fileName);

// The same flag as a picture of `size`.
QPixmap flagPixmap(const QString& fileName, const QSize& size);

} // namespace flags
