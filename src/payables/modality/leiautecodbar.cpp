/*
 * Cuts a scanned or typed code into column values by following a bank's layout rows.
 * DivideCodigoPorLeiaute checks the rows first, then the code length through PosicaoMaximaLeiaute,
 * and then cuts, so a bad layout is reported before any value is built. A refusal is a filled
 * mensagem with an empty valores list. Numbers pass through numeroComoTexto both when pieces are
 * joined and when TextoCampoGrade shows them.
 */
#include "leiautecodbar.h"

#include <algorithm>

namespace modalidade {

int PosicaoMaximaLeiaute(const QList<CampoLeiaute> &leiaute)
{
    int maxima = 0;
    // A row's last position is inclusive: posicao 6 with tamanho 4 ends at 6 + 4 - 1 = 9.
    for (const CampoLeiaute &c : leiaute)
        maxima = std::max(maxima, c.posicao + c.tamanho - 1);
    return maxima;
}

namespace {

QString numeroComoTexto(double v)
{
    // "0.##": at most two decimals, none when whole.
    QString t = QString::number(v, 'f', 2);
    // Trims zeros only while a decimal point remains, so 12.50 gives "12.5" and 100.00 gives
    // "100", keeping the zeros of the whole part.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) {
        const bool ponto = t.endsWith(u'.');
        t.chop(1);
        if (ponto)
            break;
    }
    return t;
}

} // namespace

QString TextoCampoGrade(const QVariant &valor)
{
    if (valor.isNull())
        return QStringLiteral(" ");
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Int
        || valor.typeId() == QMetaType::LongLong)
        return numeroComoTexto(valor.toDouble());
    const QString t = valor.toString();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

DivisaoCodigo DivideCodigoPorLeiaute(const QString &codigo, const QList<CampoLeiaute> &leiaute,
                                     const ColunasModalidade &colunas)
{
    DivisaoCodigo r;
    QList<CampoLeiaute> ordenado = leiaute;
    // Stable, so rows with the same ordem keep the order in which the caller passed them, which
    // decides how their pieces join.
    std::stable_sort(ordenado.begin(), ordenado.end(),
                     [](const CampoLeiaute &a, const CampoLeiaute &b) { return a.ordem < b.ordem; });
    for (const CampoLeiaute &c : ordenado) {
        if (!colunas.contains(c.nomeCampo.trimmed().toUpper())) {
            r.mensagem = QStringLiteral("Atenção! O campo \"%1\" da parametrização do código de barras não "
                                        "existe na modalidade de pagamento.\rCorrija a parametrização no "
                                        "cadastro de bancos.")
                             .arg(c.nomeCampo);
            return r;
        }
        // Must come before the cut: posicao - 1 has to be a valid zero-based index and tamanho a
        // positive length.
        if (c.posicao < 1 || c.tamanho < 1) {
            r.mensagem = QStringLiteral("Atenção! O campo \"%1\" da parametrização do código de barras tem "
                                        "posição ou tamanho inválido.")
                             .arg(c.nomeCampo);
            return r;
        }
    }
    const int maxima = PosicaoMaximaLeiaute(ordenado);
    // Once this passes, each mid() below yields a full piece of tamanho characters.
    if (codigo.size() < maxima) {
        r.mensagem = QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
                                    "parametrização desse banco!\rExistem campos parametrizados que vão até a "
                                    "posição %1 e o código de barras informado possui apenas %2 posições.")
                         .arg(maxima)
                         .arg(codigo.size());
        return r;
    }
    QHash<QString, qsizetype> indice;
    for (const CampoLeiaute &c : ordenado) {
        const QString nome = c.nomeCampo.trimmed().toUpper();
        const bool numerico = colunas.value(nome);
        const QString peca = codigo.mid(c.posicao - 1, c.tamanho);
        auto it = indice.find(nome);
        if (it == indice.end()) {
            // The hash holds an index into valores, not a reference, because append may move the
            // list's elements.
            it = indice.insert(nome, r.valores.size());
            r.valores.append({nome, QVariant()});
        }
        QVariant &valor = r.valores[*it].second;
        if (!numerico) {
            // A null QVariant converts to an empty string, so the first piece needs no separate
            // case.
            valor = valor.toString() + peca;
            continue;
        }
        bool ok = false;
        // Null means that no piece of this column has been read yet, since a failed conversion
        // returns below.
        if (valor.isNull()) {
            const qlonglong n = peca.toLongLong(&ok);
            if (ok)
                valor = double(n) / 100.0;
        } else {
            const double n = (numeroComoTexto(valor.toDouble()) + peca).toDouble(&ok);
            if (ok)
                valor = n;
        }
        // Signs are refused separately because toLongLong accepts them: "-12" would otherwise pass
        // as a number.
        if (!ok || peca.contains(u'-') || peca.contains(u'+')) {
            r.mensagem = QStringLiteral("Atenção! O campo \"%1\" do código de barras (posição %2, %3 dígitos) "
                                        "não é um número: \"%4\".")
                             .arg(c.descricao.isEmpty() ? c.nomeCampo : c.descricao)
                             .arg(c.posicao)
                             .arg(c.tamanho)
                             .arg(peca);
            // Drops the columns already cut, so a caller sees no partial split.
            r.valores.clear();
            return r;
        }
    }
    return r;
}

} // namespace modalidade
