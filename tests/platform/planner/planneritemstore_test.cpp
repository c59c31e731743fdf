// The store gives every item back exactly as it was added or set, however
// compactly it keeps it: colours of every kind, texts or none, any tag.

#include "platform/planner/planneritemstore.h"

#include <gtest/gtest.h>

#include <QRgba64>

#include <vector>

using platform::planner::PlannerItem;
using platform::planner::PlannerItemStore;

namespace {

// Checks each colour by equality and then by validity, spec and 16-bit channels, so a colour that
// comes back looking the same but in another model or with less precision still fails.
void expectSame(const PlannerItem &got, const PlannerItem &expected, int index)
{
    // Adds the item's index to each failure message, as the checks run in a loop and would not
    // otherwise say which item differs.
    SCOPED_TRACE(index);
    EXPECT_EQ(got.day, expected.day);
    EXPECT_EQ(got.position, expected.position);
    EXPECT_EQ(got.html, expected.html);
    EXPECT_EQ(got.hint, expected.hint);
    EXPECT_EQ(got.tag, expected.tag);
    EXPECT_EQ(got.movable, expected.movable);
    for (const auto &[gotColor, expectedColor] : {std::pair{got.fontColor, expected.fontColor},
                                                  std::pair{got.backgroundColor, expected.backgroundColor}}) {
        EXPECT_EQ(gotColor, expectedColor);
        EXPECT_EQ(gotColor.isValid(), expectedColor.isValid());
        EXPECT_EQ(gotColor.spec(), expectedColor.spec());
        EXPECT_EQ(gotColor.rgba64(), expectedColor.rgba64());
    }
}

TEST(PlannerItemStore, gives_items_back_as_they_were_added_and_set)
{
    const QColor colors[] = {
        QColor(),                                            // none: the planner's default
        QColor(Qt::red),                                     // plain
        QColor(10, 20, 30, 40),                              // with alpha
        QColor::fromRgba64(QRgba64::fromRgba64(1, 2, 3, 65535)),  // more than 8 bits a channel
        QColor::fromHsv(200, 100, 50),                       // another colour model
        QColor::fromHslF(0.5f, 0.25f, 0.75f),
        QColor(QColor::ExtendedRgb),
        QColor(Qt::black).toCmyk(),
    };
    std::vector<PlannerItem> items;
    // The moduli differ so that the fields vary out of step: item 1 has html and a text tag, item
    // 2 a hint and no tag.
    for (int i = 0; i < 64; ++i) {
        PlannerItem item;
        item.day = QDate(2026, 3, 1).addDays(i % 29);
        item.position = i % 7 - 1;
        item.fontColor = colors[i % std::size(colors)];
        // Dividing by 3 pairs the colours differently: item 8 has font colour 0 but background
        // colour 2.
        item.backgroundColor = colors[(i / 3) % std::size(colors)];
        if (i % 4 == 1)
            item.html = QStringLiteral("O.C: Nº %1").arg(i);
        if (i % 5 == 2)
            item.hint = QStringLiteral("dica %1").arg(i);
        item.tag = i % 3 == 0 ? QVariant(i) : i % 3 == 1 ? QVariant(QStringLiteral("OC-%1").arg(i)) : QVariant();
        item.movable = i % 2 == 0;
        items.push_back(item);
    }
    PlannerItemStore store;
    store.reserve(int(items.size()));
    for (const PlannerItem &item : items)
        store.add(item);
    // Replacing items (texts and exact colours coming and going).
    for (int i = 0; i < 64; i += 5) {
        // Item 0 has no html and gains "novo 0"; item 5 has some and loses it. The tags stay, so
        // the lookups below still hold.
        items[i].html = items[i].html.isEmpty() ? QStringLiteral("novo %1").arg(i) : QString();
        // A step of 4 in a table of 8 changes the colour of each replaced item: item 0 goes from
        // no colour to the HSV one.
        items[i].fontColor = colors[(i + 4) % std::size(colors)];
        items[i].hint.clear();
        store.set(i, items[i]);
    }
    ASSERT_EQ(store.count(), int(items.size()));
    for (int i = 0; i < store.count(); ++i)
        expectSame(store.at(i), items[i], i);
    EXPECT_EQ(store.find(QVariant(QStringLiteral("OC-4"))), 4);
    EXPECT_EQ(store.find(QVariant(9)), 9);
    // Item 10 has the text tag "OC-10", so the number 10 matches nothing and the result is -1.
    EXPECT_EQ(store.find(QVariant(10)), -1);
}

} // namespace
