#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform::db {

/// A statement with its `:name` parameters turned into `$n` placeholders.
struct ParsedSql {
    /// The SQL text with `$1`, `$2`... in place of the parameters.
    QString text;
    /// Parameter names in placeholder order: `names[0]` is `$1`. A name used
    /// more than once (compared without regard to case) keeps one number.
    QStringList names;
};

/// Finds the parameters of a statement and numbers them.
///
/// A parameter is a colon followed by a name (letters, digits, `_`, `$`, `#`),
/// by digits (`:1`), or by a double-quoted name (`:"Data Inicial"`, with `""`
/// for a quote inside). `:OLD_name` is an ordinary name here; the update
/// object gives it its meaning. Nothing is taken from string literals
/// ('...', E'...' with backslash escapes), quoted identifiers ("..."),
/// comments (-- to end of line, /* ... */ nested), dollar-quoted bodies
/// ($$...$$, $tag$...$tag$), `::` casts, `:=` assignments, or a colon that
/// directly follows a name character or `]` (an array slice such as a[1:2]).
/// The text outside parameters is kept byte for byte.
ParsedSql parseSql(QStringView sql);

/// When a comment starts at \a pos, the index just past it: the line break
/// that ends a `--` comment (or the end of the text), the `*/` closing a
/// `/* ... */` comment, which may nest (or the end of the text when it is not
/// closed). When no comment starts there, \a pos itself.
qsizetype sqlCommentEnd(QStringView sql, qsizetype pos);

} // namespace platform::db
