#pragma once

#include "decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform::db {
class Session;
}

namespace payables {

// How the due dates of the instalments follow one another.
enum class RegraVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };

// The month arithmetic of the ERP's database: `meses` months after `data`;
// a day beyond the target month's end, or the last day of a month, gives
// the target month's last day.
QDate adicionaMeses(const QDate &data, int meses);

// Due date of the i-th instalment (i from 1) from the base date:
// "Data Fixa" the base itself; "Dia Fixo" day `diaFixo` of the month of
// adicionaMeses(base, i), that month's last day when it is shorter, and
// adicionaMeses(base, i) when the day is 0; "Projeção Dias" base + i × dias.
QDate vencimentoParcela(RegraVencimento regra, const QDate &base, int i, int diaFixo, int dias);

// The numbering of instalments from the source's number: every "/" reads
// as "-"; the text before the first "-" is the prefix, the text after the
// second separator (as typed) the suffix, and the part between them the
// instalment counter. Number k is prefix + "-" + k (+ "/" + suffix).
struct NumeracaoParcelas {
    QString prefixo, sufixo;
    int proximo = 1;  // counter of the first new instalment
    static NumeracaoParcelas de(const QString &numeroOrigem);
    QString numero(int contador) const;
};

// What the user asked in the instalment dialog.
struct PedidoParcelas {
    int quantidade = 0;
    RegraVencimento regra = RegraVencimento::ProjecaoDias;
    QDate base;
    int diaFixo = 0;
    int dias = 30;
    bool previsao = false;     // new titles are forecasts ("P")
    QVariant empresaLocal;     // for forecasts
    QDate emissao;             // for forecasts
};

struct ResultadoParcelas {
    QString recusa;                 // the message of a refused run (nothing written)
    bool recusaErro = false;        // the refusal is an error box (missing forecast data), else a warning
    qint64 ultimoSequencial = 0;    // key of the last title created (0 when none)
    Decimal valorUltima;            // value of the last instalment
    bool restoDaNota = false;       // the last took the entry note's remainder
    bool ok() const { return recusa.isEmpty(); }
};

// Writes the instalments of a title: each a new title copied from the
// source with its own number, due date and value, and a copy of the
// source's cost lines adjusted to its value to the cent. All are written
// in one transaction (the source row locked first), or none: a refusal
// (missing forecast data, a number already taken) or a failing statement
// leaves the database as it was. The source title is not changed.
ResultadoParcelas geraParcelas(platform::db::Session &db, qint64 sequencialOrigem, const PedidoParcelas &pedido);

} // namespace payables
