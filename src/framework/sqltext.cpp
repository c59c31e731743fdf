/*
 * Replaces literal text in SQL and switches named blocks between live SQL and a comment.
 * AlternaBlocosSQL relies on SubstituiTexto to double or halve the colons in a block while it
 * exchanges the markers around it.
 */
#include "sqltext.h"

namespace framework {

QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo)
{
    // An empty search text would match at each position without moving from forward, and the loop
    // would not end.
    if (antigo.isEmpty())
        return texto;
    QString result;
    result.reserve(texto.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(antigo, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        // Continues behind the match, so matches do not overlap: replacing aa by b in aaa gives
        // ba.
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

// Changes the list in place; a match that spans two lines is not found.
void TrocaTextoSQL(QStringList &linhas, const QString &antigo, const QString &novo)
{
    for (QString &linha : linhas)
        linha = SubstituiTexto(linha, antigo, novo);
}

QString AlternaBlocosSQL(const QString &sql, const QStringList &nomes, bool ativa)
{
    QString texto = sql;
    for (const QString &nome : nomes) {
        const QString inicioAtivo = QStringLiteral("/*") + nome + QStringLiteral("(I)*/");
        const QString fimAtivo = QStringLiteral("/*") + nome + QStringLiteral("(F)*/");
        const QString inicioInativo = QStringLiteral("/*") + nome + QStringLiteral("(R)");
        const QString fimInativo = nome + QStringLiteral("(R)*/");
        const QString &inicio = ativa ? inicioInativo : inicioAtivo;
        const QString &fim = ativa ? fimInativo : fimAtivo;
        const QString &novoInicio = ativa ? inicioAtivo : inicioInativo;
        const QString &novoFim = ativa ? fimAtivo : fimInativo;
        // Each round turns one block's markers into the other form, so the next search finds the
        // following block.
        for (;;) {
            const qsizetype a = texto.indexOf(inicio);
            const qsizetype b = texto.indexOf(fim);
            if (a < 0 || b < 0)
                break;
            if (b < a) // an end before its start: nothing sensible to switch
                break;
            const qsizetype blocoFim = b + fim.size();
            QString bloco = texto.mid(a, blocoFim - a);
            QString corpo = bloco.mid(inicio.size(), bloco.size() - inicio.size() - fim.size());
            // Doubling every colon keeps the switch reversible even for casts: x::date becomes
            // x::::date and later x::date again.
            corpo = ativa ? SubstituiTexto(corpo, QStringLiteral("::"), QStringLiteral(":"))
                          : SubstituiTexto(corpo, QStringLiteral(":"), QStringLiteral("::"));
            texto = texto.left(a) + novoInicio + corpo + novoFim + texto.mid(blocoFim);
        }
    }
    return texto;
}

} // namespace framework
