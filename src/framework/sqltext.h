#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// Every occurrence of `antigo` replaced by `novo`, case-sensitively, left to
// right, never rescanning inserted text. An empty `antigo` changes nothing.
QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo);

// SubstituiTexto applied to each line.
void TrocaTextoSQL(QStringList &linhas, const QString &antigo, const QString &novo);

// Switches named optional blocks of an SQL text on or off.
//
// An active block stands between the comments "/*N(I)*/" and "/*N(F)*/"; an
// inactive one is one comment from "/*N(R)" to "N(R)*/". Switching swaps the
// markers and, inside the block, turns "::" into ":" when activating and ":"
// into "::" when deactivating, so that a parameter inside a commented-out
// block is not taken for a parameter. Names whose markers are absent leave
// the text as it is.
QString AlternaBlocosSQL(const QString &sql, const QStringList &nomes, bool ativa);

} // namespace framework
