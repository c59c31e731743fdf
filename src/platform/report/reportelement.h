#pragma once

#include "platform/report/reportcontext.h"

#include <QBrush>
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace platform::report {

class Report;

enum class ElementKind { Label, DataField, Computed, SystemField, Memo, Line, Shape, Image, Custom, SubReport };

/// What a system field prints.
enum class SystemData {
    PageNumber,         ///< "1"
    PageCount,          ///< "3" (known once the whole report is laid out)
    PageNumberOfCount,  ///< "1/3"
    PrintDate,          ///< mask "DD/MM/YYYY" unless set
    PrintTime,          ///< mask "HH:NN:SS" unless set
    PrintDateTime,      ///< mask "DD/MM/YYYY HH:NN:SS" unless set
    RowNumber,          ///< 1-based number of the current row
};

enum class Border { None = 0, Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8, All = 0xF };
Q_DECLARE_FLAGS(Borders, Border)
Q_DECLARE_OPERATORS_FOR_FLAGS(Borders)

/// How a picture fills its element.
enum class ImageFit { KeepAspect, Stretch, Original };

using ComputeFunction = std::function<QVariant(const ReportContext&)>;
using PrintWhenFunction = std::function<bool(const ReportContext&)>;
/// Paints a custom element. The painter's unit is the report unit (1/96 inch)
/// and \a rect is where the element sits on the page; whatever is drawn is
/// kept as vectors in a PDF.
using PaintFunction = std::function<void(QPainter& painter, const QRectF& rect)>;
/// Runs before a sub-report prints, with the parent's current row (to point
/// the sub-report's data at that row).
using PrepareFunction = std::function<void(const ReportContext& parent)>;

/// One printable of a band: a label, a data field, a computed or system
/// field, a memo, a line, a rectangle, a picture or a custom-painted area.
///
/// Geometry is in report units relative to the band's top left; a font
/// sized in points prints at that size on every device, one sized in pixels
/// (QFont::setPixelSize) takes them as report units. Elements
/// carry a name (the component name the forms address them by) so that code
/// can find one in a report and change its text, picture, font, position or
/// visibility before the report is laid out. Texts are drawn in the
/// element's font or, without one, the report's default font; a memo wraps
/// its words to the element's width and, with auto-stretch (on by default
/// for memos), grows its band to show every line.
class ReportElement {
public:
    static ReportElement label(const QString& name, const QRectF& rect, const QString& text);
    /// The value of \a column of the current row, through the display \a mask.
    static ReportElement field(const QString& name, const QRectF& rect, const QString& column,
                               const QString& mask = QString());
    /// The value \a compute returns, through the display \a mask.
    static ReportElement computed(const QString& name, const QRectF& rect, ComputeFunction compute,
                                  const QString& mask = QString());
    /// A page number, page count, print date or row number after \a prefix ("Pag.: ").
    static ReportElement system(const QString& name, const QRectF& rect, SystemData data,
                                const QString& prefix = QString());
    static ReportElement memo(const QString& name, const QRectF& rect, const QString& text);
    /// A memo showing the text of \a column.
    static ReportElement memoField(const QString& name, const QRectF& rect, const QString& column);
    static ReportElement line(const QString& name, const QPointF& from, const QPointF& to, double width = 1.0);
    static ReportElement shape(const QString& name, const QRectF& rect, const QPen& pen = QPen(Qt::black),
                               const QBrush& brush = Qt::NoBrush);
    static ReportElement image(const QString& name, const QRectF& rect, const QImage& image = QImage());
    static ReportElement custom(const QString& name, const QRectF& rect, PaintFunction paint);
    /// A report printed inside the band: its title and column headers once,
    /// its rows (with its groups) and its summary, from the element's top
    /// left, running on over pages as the parent's rows do. Elements of the
    /// band below the sub-report move down with its end. The child is not
    /// owned; \a prepare, when given, runs first with the parent's row.
    /// Sub-reports print in title, column-header, group, detail and summary
    /// bands, not in page headers or footers; in a band with sub-reports a
    /// stretching memo does not push the elements below it down.
    static ReportElement subReport(const QString& name, const QRectF& rect, const Report* child,
                                   PrepareFunction prepare = {});

    ElementKind kind() const { return m_kind; }
    QString name() const { return m_name; }

    QRectF rect() const { return m_rect; }
    /// Places the element (a line keeps its segment in the same place within the rectangle).
    void setRect(const QRectF& rect);
    void moveTo(double left, double top);
    /// The segment of a line element (band coordinates).
    QLineF lineSegment() const { return m_line; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    /// Prints only when \a condition holds for the current row.
    void setPrintWhen(PrintWhenFunction condition) { m_printWhen = std::move(condition); }
    const PrintWhenFunction& printWhen() const { return m_printWhen; }

    QString text() const { return m_text; }
    /// The text of a label or memo (for a system field, its prefix).
    void setText(const QString& text) { m_text = text; }
    void setLines(const QStringList& lines) { m_text = lines.join(QLatin1Char('\n')); }
    QString column() const { return m_column; }
    QString mask() const { return m_mask; }
    void setMask(const QString& mask) { m_mask = mask; }
    const ComputeFunction& compute() const { return m_compute; }
    SystemData systemData() const { return m_systemData; }

    bool hasFont() const { return m_hasFont; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font)
    {
        m_font = font;
        m_hasFont = true;
    }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool stretch) { m_autoStretch = stretch; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    /// A fill behind the element; none (transparent) by default.
    QBrush background() const { return m_background; }
    void setBackground(const QBrush& brush) { m_background = brush; }

    Borders borders() const { return m_borders; }
    void setBorders(Borders borders) { m_borders = borders; }
    QPen pen() const { return m_pen; }
    /// The pen of lines, shapes and frame borders.
    void setPen(const QPen& pen) { m_pen = pen; }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush& brush) { m_brush = brush; }

    QImage picture() const { return m_image; }
    void setPicture(const QImage& image) { m_image = image; }
    ImageFit imageFit() const { return m_imageFit; }
    void setImageFit(ImageFit fit) { m_imageFit = fit; }

    const Report* child() const { return m_child; }
    const PrepareFunction& prepare() const { return m_prepare; }

    const PaintFunction& paint() const { return m_paint; }
    void setPaint(PaintFunction paint) { m_paint = std::move(paint); }

private:
    ReportElement(ElementKind kind, const QString& name, const QRectF& rect);

    ElementKind m_kind;
    QString m_name;
    QRectF m_rect;
    QLineF m_line;
    bool m_visible = true;
    PrintWhenFunction m_printWhen;
    QString m_text;
    QString m_column;
    QString m_mask;
    ComputeFunction m_compute;
    SystemData m_systemData = SystemData::PageNumber;
    QFont m_font;
    bool m_hasFont = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_autoStretch = false;
    QColor m_color = Qt::black;
    QBrush m_background = Qt::NoBrush;
    Borders m_borders = Border::None;
    QPen m_pen = QPen(Qt::black, 1.0);
    QBrush m_brush = Qt::NoBrush;
    QImage m_image;
    ImageFit m_imageFit = ImageFit::KeepAspect;
    PaintFunction m_paint;
    const Report* m_child = nullptr;
    PrepareFunction m_prepare;
};

}  // namespace platform::report
