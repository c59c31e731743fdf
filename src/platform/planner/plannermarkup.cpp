/*
 * Converts raw line breaks into HTML breaks in one pass, deciding each from the HTML already
 * written and the text still ahead.
 */
#include "platform/planner/plannermarkup.h"

#include <QRegularExpression>

namespace platform::planner {

namespace {

bool endsWithLineEndingTag(const QString &html)
{
    static const QRegularExpression tagAtEnd(
        QStringLiteral(R"((?:</(?:p|div|h[1-6]|table|tr|li)\s*>|<br\s*/?>)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return tagAtEnd.match(html).hasMatch();
}

bool startsWithBlockTag(const QString &text, qsizetype from)
{
    // \G ties the match to the given offset; without it a block tag further on would count. Line
    // breaks are not skipped, so only a tag on the very next line matches.
    static const QRegularExpression blockAhead(
        QStringLiteral(R"(\G[ \t]*<(?:p|div|h[1-6]|table|tr|ul|ol|li)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return blockAhead.match(text, from).hasMatch();
}

} // namespace

QString plannerMarkupToHtml(const QString &text)
{
    QString html;
    html.reserve(text.size() + 16);
    // A break we inserted ourselves never swallows the next one: two line
    // breaks in a row are an empty line.
    bool lastWasInsertedBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            html.append(c);
            lastWasInsertedBreak = false;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        const bool blockBoundary =
            endsWithLineEndingTag(html) || startsWithBlockTag(text, i + 1);
        // The flag is needed because an inserted break itself looks like a line-ending tag: for
        // two breaks after plain text, the second must still be written.
        if (lastWasInsertedBreak || !blockBoundary) {
            html.append(QStringLiteral("<br>"));
            lastWasInsertedBreak = true;
        }
    }
    return html;
}

} // namespace platform::planner
