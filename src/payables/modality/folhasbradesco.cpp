/*
 * Builds the extra controls of three payment sheets and appends them to the layout the caller
 * passes in. The controls are bound to fields of the modality row, and one purpose group to the
 * title, so a choice is stored by the binding. Exit handlers add a starting value when the focus
 * leaves a control and then move the focus on to a related group. They give up when the row has no
 * current record and write through define, which opens the row for editing first. The values come
 * from two text rules, tipoContaDoc and tipoDocTedPadrao, which need no window.
 */
#include "folhasbradesco.h"

#include "dbradiogroup.h"

#include "platform/db/query.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/slotguard.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::ExitHandler;

// Blank, "1" and "2" all give "01". Whatever else comes in, "01" and "02" included, gives an empty
// string, which the caller takes as leave the field alone, so an account type already in the DOC
// codes survives.
QString tipoContaDoc(const QString &tipoConta)
{
    const QString t = tipoConta.trimmed();
    return (t.isEmpty() || t == u"1" || t == u"2") ? QStringLiteral("01") : QString();
}

// A blank or unknown type becomes "C", the other-holder button; a "C" or "D" already chosen gives
// an empty string and stays.
QString tipoDocTedPadrao(const QString &campoLivre)
{
    const QString t = campoLivre.trimmed();
    return (t == u"C" || t == u"D") ? QString() : QStringLiteral("C");
}

namespace {

// Captions and stored values are matched by position, so both lists must keep the same length and
// order. The group is created without a parent; adding it to the sheet's layout settles its
// ownership.
payables::DBRadioGroup *grupo(const QString &nome, const QString &titulo, const QStringList &itens,
                              const QStringList &valores, Query *q, const char *campo)
{
    auto *g = new payables::DBRadioGroup(titulo);
    g->setObjectName(nome);
    g->setItems(itens, valores);
    g->bind(q, QLatin1String(campo));
    return g;
}

bool editando(const Query *q)
{
    return q->state() == Query::State::Edit || q->state() == Query::State::Insert;
}

// Gives an empty string for a field the query doesn't have, for no current row and for a blank
// value alike, so callers can't tell these cases apart.
QString texto(const Query *q, const char *campo)
{
    const platform::db::Field f = q->findField(QLatin1String(campo));
    return f.isValid() && q->currentRow() >= 0 ? f.asString().trimmed() : QString();
}

void define(Query *q, const char *campo, const QString &valor)
{
    // A row already in Edit or Insert keeps its state; calling edit on a row being inserted is
    // avoided here.
    if (!editando(q))
        q->edit();
    q->fieldByName(QLatin1String(campo)).setValue(valor);
}

// A radio group is left when the focus goes from one of its buttons to a
// control outside it in the same window; the handler is also the group's
// exit handler, so that it can be run by hand.
void saidaDoGrupo(QWidget *grupo, const std::function<void()> &fn)
{
    ExitHandler::set(grupo, fn);
    // The group is the context object of the connection, so Qt drops it when the group is
    // destroyed and the captured pointer isn't used afterwards.
    QObject::connect(qApp, &QApplication::focusChanged, grupo, [grupo](QWidget *antes, QWidget *agora) {
        // A null on either side means the focus came from or went to no widget of the application,
        // as when the user switches to another program. A move between two buttons of the group,
        // or into a dialog, isn't an exit either.
        if (!antes || !agora || !(antes == grupo || grupo->isAncestorOf(antes)) || grupo->isAncestorOf(agora)
            || agora->window() != grupo->window())
            return;
        // The handler is looked up when the focus moves instead of being captured, so one set
        // later on the same group is the one that runs.
        if (ExitHandler *h = ExitHandler::of(grupo))
            platform::ui::guarded([h] { h->run(); });
    });
}

// Balance-check time, "hh:mm".
QLineEdit *hora(const QString &nome, const ContextoFolha &c)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(8);
    e->setMaximumWidth(80);
    e->setPlaceholderText(QStringLiteral("hh:mm"));
    // The whole pattern is optional, so the time can be cleared. "7:05" and "23:59:00" pass,
    // "24:00" doesn't; eight characters are just enough for the form with seconds.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(([01]?\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?)?$")), e));
    DataLink::bind(e, c.linha, QStringLiteral("HORA_CONSULTA_SALDO"));
    // The stored time shows as hh:mm.
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString &t) {
        // "08:30:00" becomes "08:30". Setting the text fires this signal again, but five
        // characters fail the size test and the recursion ends there. With the focus in the edit
        // nothing is cut, so typing isn't disturbed.
        if (t.size() == 8 && t.endsWith(QLatin1String(":00")) && !e->hasFocus())
            e->setText(t.left(5));
    });
    return e;
}

// Into a radio group: its chosen button, or the first.
void foca(payables::DBRadioGroup *g)
{
    if (g->count() > 0)
        g->button(g->itemIndex() >= 0 ? g->itemIndex() : 0)->setFocus(Qt::OtherFocusReason);
}

QLabel *rotulo(const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto);
    l->setObjectName(nome);
    return l;
}

const QStringList kTiposDocumento = {QStringLiteral("Nota Fiscal / Fatura"), QStringLiteral("Fatura"),
                                     QStringLiteral("Nota Fiscal"), QStringLiteral("Duplicata"),
                                     QStringLiteral("Outros")};
// Matched to kTiposDocumento by position: "Duplicata", the fourth caption, stores "04".
const QStringList kCodigosDocumento = {"01", "02", "03", "04", "05"};

} // namespace

// bradescoAntigo writes to the same fields: kind "01" empties INSTRUCAO and, on a new row, sets
// TIPO_DOCUMENTO to "05", the "Outros" button here.
void controlesCreditoBradesco(QVBoxLayout *v, const ContextoFolha &c)
{
    auto *f = new QFormLayout;
    auto *instrucao = new QLineEdit;
    instrucao->setObjectName(QStringLiteral("Edit1"));
    instrucao->setMaxLength(40);
    DataLink::bind(instrucao, c.linha, QStringLiteral("INSTRUCAO"));
    f->addRow(QStringLiteral("Instrução"), instrucao);
    f->addRow(rotulo(QStringLiteral("Label3"), QStringLiteral("Hora Consulta Saldo")),
              hora(QStringLiteral("AdrockDBDateTimeEdit1"), c));
    v->addLayout(f);
    auto *documento = grupo(QStringLiteral("AdrockRadioGroup5"), QString(), kTiposDocumento, kCodigosDocumento,
                            c.linha, "TIPO_DOCUMENTO");
    v->addWidget(rotulo(QStringLiteral("Label45"), QStringLiteral("Tipo de Documento")));
    v->addWidget(documento);
}

void controlesDocBradesco(QVBoxLayout *v, const PerfilBanco &b, const ContextoFolha &c)
{
    Query *row = c.linha;
    auto *tipoConta = grupo(QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral(" Tipo de Conta "),
                            {QStringLiteral("Conta Corrente Individual"), QStringLiteral("Conta Poupança Individual")},
                            {"01", "02"}, row, "TIPO_CONTA");
    v->addWidget(tipoConta);
    auto *tipoDoc = grupo(QStringLiteral("AdrockRadioGroup2"), QStringLiteral(" Tipo DOC/TED "),
                          {QStringLiteral("Outra titularidade"), QStringLiteral("Mesma titularidade")}, {"C", "D"},
                          row, "CAMPO_LIVRE");
    v->addWidget(tipoDoc);
    // The purpose of a DOC/TED to another holder is the row's; between
    // accounts of the same holder it is kept on the title.
    auto *finalidade = grupo(QStringLiteral("AdrockRadioGroup3"), QStringLiteral(" Finalidade "),
                             {QStringLiteral("01 - Crédito em Conta Corrente"),
                              QStringLiteral("02 - Pagamento de Aluguel / Condomínio"),
                              QStringLiteral("03 - Pagamento de Duplicatas / Títulos"),
                              QStringLiteral("04 - Pagamento de Dividendos"),
                              QStringLiteral("05 - Pagamento de Mensalidades Escolares"),
                              QStringLiteral("06 - Pagamento de Salários"),
                              QStringLiteral("07 - Pagamento a Fornecedores / Honorários"),
                              QStringLiteral("08 - Operações de Câmbio / Fundos / Bolsa de Valores"),
                              QStringLiteral("09 - Repasse de Arrecadação / Pagamento de Tributos"),
                              QStringLiteral("10 - Transferência Internacional em Reais"),
                              QStringLiteral("11 - DOC para Poupança"),
                              QStringLiteral("12 - DOC para Depósito Judicial"),
                              QStringLiteral("13 - Pensão Alimentícia"),
                              QStringLiteral("14 - Restituição de Imposto de Renda"),
                              QStringLiteral("99 - Outros")},
                             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "99"}, row,
                             "FINALIDADE_DOC");
    v->addWidget(finalidade);
    payables::DBRadioGroup *finalidadeTitulo = nullptr;
    // Without a title, or with a profile that names no such group, the pointer stays null and the
    // lambdas below have to test it.
    if (c.titulo && !b.finalidadeDocTitulo.isEmpty()) {
        finalidadeTitulo = grupo(b.finalidadeDocTitulo, QStringLiteral(" Finalidade "),
                                 {QStringLiteral("Crédito em Conta Corrente"),
                                  QStringLiteral("DOC para Depósito Judicial")},
                                 {"1", "12"}, c.titulo, "FINALIDADE_DOC");
        v->addWidget(finalidadeTitulo);
    }
    auto *f = new QFormLayout;
    QLineEdit *horaDoc = hora(QStringLiteral("AdrockDBDateTimeEdit4"), c);
    f->addRow(rotulo(QStringLiteral("Label2"), QStringLiteral("Hora Consulta Saldo")), horaDoc);
    v->addLayout(f);

    // One purpose group per DOC/TED type.
    auto ajusta = [row, finalidade, finalidadeTitulo] {
        // Just "D" counts as same holder; "C", a blank field and no current row all show the row's
        // own purpose group.
        const bool mesmaTitularidade = texto(row, "CAMPO_LIVRE") == u"D";
        finalidade->setVisible(!mesmaTitularidade);
        if (finalidadeTitulo)
            finalidadeTitulo->setVisible(mesmaTitularidade);
    };
    // CAMPO_LIVRE can also change without a click, as when the exit of the time edit writes it, so
    // the row's signals are followed too. With finalidade as context the connections end with that
    // group, even if the row lives on.
    QObject::connect(row, &Query::rowChanged, finalidade, ajusta);
    QObject::connect(row, &Query::currentRowChanged, finalidade, ajusta);
    QObject::connect(row, &Query::reset, finalidade, ajusta);
    QObject::connect(tipoDoc, &payables::DBRadioGroup::clicked, finalidade, ajusta);
    // The signals report later changes; this call sets the state the sheet opens with.
    ajusta();

    // Leaving the DOC/TED type: a purpose to start from, and on to it.
    saidaDoGrupo(tipoDoc, [row, finalidade, finalidadeTitulo] {
        // A purpose already stored is kept, and the focus stays where the user put it.
        if (row->currentRow() < 0 || !row->fieldByName(QStringLiteral("FINALIDADE_DOC")).isNull())
            return;
        define(row, "FINALIDADE_DOC", QStringLiteral("1"));
        // isHidden reflects what ajusta set, even while the sheet itself isn't on screen, which
        // isVisible would not. For "D" without a title group the result is null and the focus
        // doesn't move.
        if (payables::DBRadioGroup *proxima = !finalidade->isHidden() ? finalidade : finalidadeTitulo)
            foca(proxima);
    });
    // Leaving the purpose: the account type in the DOC's own codes.
    saidaDoGrupo(finalidade, [row, tipoConta] {
        if (row->currentRow() < 0)
            return;
        const QString novo = tipoContaDoc(texto(row, "TIPO_CONTA"));
        // With "01" or "02" already stored there is neither a write nor a jump; a blank or "1"
        // stores "01" and leads to the account type for checking.
        if (novo.isEmpty())
            return;
        define(row, "TIPO_CONTA", novo);
        foca(tipoConta);
    });
    // Leaving the balance-check time: a DOC/TED type, and on to it.
    ExitHandler::set(horaDoc, [row, tipoDoc] {
        if (row->currentRow() < 0)
            return;
        const QString novo = tipoDocTedPadrao(texto(row, "CAMPO_LIVRE"));
        if (!novo.isEmpty())
            define(row, "CAMPO_LIVRE", novo);
        // Unlike the other exits, this one moves the focus even when no value had to be written.
        foca(tipoDoc);
    });
}

void controlesDdaBradesco(QVBoxLayout *v, const ContextoFolha &c)
{
    Query *row = c.linha;
    // This sheet stores "1" and "2" in TIPO_CONTA, while the DOC sheet stores "01" and "02" in the
    // same field; tipoContaDoc bridges the two.
    auto *tipoConta = grupo(QStringLiteral("cxDBRadioGroup10"), QStringLiteral(" Tipo de Conta "),
                            {QStringLiteral("Conta Corrente"), QStringLiteral("Poupança")}, {"1", "2"}, row,
                            "TIPO_CONTA");
    v->addWidget(tipoConta);
    auto *documento = grupo(QStringLiteral("cxDBRadioGroup18"), QStringLiteral(" Tipo de Documento "),
                            kTiposDocumento, kCodigosDocumento, row, "TIPO_DOCUMENTO");
    v->addWidget(documento);
    // Leaving the account type: a document type to start from, and on to it.
    saidaDoGrupo(tipoConta, [row, documento] {
        // When the document group is hidden, no document type is preset, since the user couldn't
        // see or correct it.
        if (row->currentRow() < 0 || documento->isHidden())
            return;
        if (row->fieldByName(QStringLiteral("TIPO_DOCUMENTO")).isNull())
            define(row, "TIPO_DOCUMENTO", QStringLiteral("01"));
        foca(documento);
    });
}

} // namespace modalidade
