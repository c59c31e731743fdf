/*
 * Searches a page's items by linear scan in painting order, for their texts or for the items made
 * from one element.
 */
#include "platform/report/reportdocument.h"

namespace platform::report {

QStringList LayoutPage::texts() const
{
    QStringList out;
    for (const LayoutItem& item : items)
        if (item.kind == LayoutItem::Kind::Text)
            out << item.text;
    return out;
}

const LayoutItem* LayoutPage::find(const QString& element) const
{
    for (const LayoutItem& item : items)
        if (item.element == element)
            return &item;
    return nullptr;
}

QList<const LayoutItem*> LayoutPage::findAll(const QString& element) const
{
    QList<const LayoutItem*> out;
    // The pointers lead into this page's own list, so they hold only while that list is left
    // unchanged.
    for (const LayoutItem& item : items)
        if (item.element == element)
            out << &item;
    return out;
}

}  // namespace platform::report
