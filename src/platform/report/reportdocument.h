#pragma once

#include "platform/report/layoutitem.h"

#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>
#include <QVector>

namespace platform::report {

/// The printables of one page, in painting order.
class LayoutPage {
public:
    QList<LayoutItem> items;

    /// The texts of the page in painting order.
    QStringList texts() const;
    /// The first item made from the element \a name, or nullptr.
    const LayoutItem* find(const QString& element) const;
    /// Every item made from the element \a name (a detail field gives one per row).
    QList<const LayoutItem*> findAll(const QString& element) const;
};

/// A laid-out report: its paper and its pages, ready to paint any number of
/// times on any device.
class ReportDocument {
public:
    QString title;
    QPageLayout pageLayout;  ///< paper, orientation and margins (points)
    QSizeF paperSize;        ///< report units
    QVector<LayoutPage> pages;

    int pageCount() const { return pages.size(); }
};

}  // namespace platform::report
