#pragma once

#include "platform/report/reportelement.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QString>

namespace platform::report {

/// One positioned printable of a laid-out page: what the painter draws and
/// what tests read without rendering. Geometry is in report units from the
/// paper's top left.
struct LayoutItem {
    enum class Kind { Text, Rect, Line, Image, Custom };

    Kind kind = Kind::Text;
    QString element;  ///< name of the element it came from
    QString band;     ///< name of the band it was printed in
    QRectF rect;
    QLineF line;      ///< Line items
    QString text;     ///< Text items, final (page counts resolved)
    QFont font;
    int flags = 0;    ///< Qt::Alignment, plus Qt::TextWordWrap for memos
    QColor color = Qt::black;
    QPen pen;         ///< Rect and Line items
    QBrush brush;     ///< Rect items
    QImage image;
    ImageFit imageFit = ImageFit::KeepAspect;
    PaintFunction paint;
};

}  // namespace platform::report
