// The summary under the payment history of the title editor: the legend of
// the grid's colours, the national-currency values, the title's rates and
// the foreign-currency values, and how they are arranged.
#include "U_Titulo_Pagar_Detalhe.h"

#include "dbtext.h"
#include "rotulo.h"

#include "framework/globalroutines.h"

#include "platform/db/query.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;

namespace {

QGroupBox *painel(const char *nome, QWidget *parent)
{
    auto *p = new QGroupBox(parent);
    p->setObjectName(QLatin1String(nome));
    return p;
}

QLabel *negrito(const QString &texto, QWidget *parent, const char *nome = nullptr)
{
    QLabel *l = rotulo(texto, parent, nome);
    l->setStyleSheet(QStringLiteral("font-weight: bold"));
    return l;
}

DBText *valor(Query *q, const QString &campo, QWidget *parent, const char *nome)
{
    auto *t = new DBText(q, campo, parent);
    t->setObjectName(QLatin1String(nome));
    return t;
}

} // namespace

void TF_Titulo_Pagar_Detalhe::montaResumoPagamento(QBoxLayout *destino)
{
    QWidget *aba = TabSheet3;
    auto *resumo = new QHBoxLayout;
    resumo->setObjectName(QStringLiteral("layoutResumo"));
    destino->addLayout(resumo);

    // The colours of the grid's rows.
    pLegenda = painel("pLegenda", aba);
    {
        auto *v = new QVBoxLayout(pLegenda);
        v->addWidget(negrito(QStringLiteral("Legenda"), pLegenda));
        const std::pair<const char *, const char *> cores[] = {{"Liquidação", "black"}, {"Estorno", "red"}};
        for (const auto &[texto, cor] : cores) {
            QLabel *l = rotulo(QString::fromUtf8(texto), pLegenda);
            l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(cor)));
            v->addWidget(l);
        }
        v->addStretch(1);
    }

    pMoedaNacional = painel("pMoedaNacional", aba);
    {
        auto *g = new QGridLayout(pMoedaNacional);
        lbMoedaNacional = negrito(QStringLiteral("Moeda Nacional"), pMoedaNacional, "lbMoedaNacional");
        g->addWidget(lbMoedaNacional, 0, 0, 1, 2);
        g->addWidget(rotulo(QStringLiteral("Original"), pMoedaNacional), 1, 0);
        g->addWidget(valor(MainTable, QStringLiteral("VALOR_TITULO"), pMoedaNacional, "DBText20"), 1, 1);
        g->addWidget(rotulo(QStringLiteral("Atualizado"), pMoedaNacional), 2, 0);
        g->addWidget(valor(MainTable, QStringLiteral("VALOR_ATUALIZADO"), pMoedaNacional, "DBText21"), 2, 1);
        LbNacional = rotulo(QStringLiteral("Liquidado"), pMoedaNacional, "LbNacional");
        LbEstrangeira1 = rotulo(QStringLiteral("Liquidado"), pMoedaNacional, "LbEstrangeira1");
        LbEstrangeira2 = rotulo(QStringLiteral("Liquidado"), pMoedaNacional, "LbEstrangeira2");
        DBText22 = valor(m_resumo.get(), QStringLiteral("VALOR_LIQUIDADO_N"), pMoedaNacional, "DBText22");
        DBTextLiquidado1 = valor(m_resumo.get(), QStringLiteral("VALOR_LIQUIDADO1_E"), pMoedaNacional, "DBTextLiquidado1");
        DBTextLiquidado2 = valor(m_resumo.get(), QStringLiteral("VALOR_LIQUIDADO2_E"), pMoedaNacional, "DBTextLiquidado2");
        const std::pair<QLabel *, DBText *> liquidados[] = {
            {LbNacional, DBText22}, {LbEstrangeira1, DBTextLiquidado1}, {LbEstrangeira2, DBTextLiquidado2}};
        int linha = 3;
        for (const auto &[legenda, total] : liquidados) {
            g->addWidget(legenda, linha, 0);
            g->addWidget(total, linha++, 1);
        }
        g->addWidget(rotulo(QStringLiteral("Em Aberto"), pMoedaNacional), 6, 0);
        DBText11 = valor(MainTable, QStringLiteral("VALOR_ATUALIZADO"), pMoedaNacional, "DBText11");
        g->addWidget(DBText11, 6, 1);
        g->setColumnStretch(1, 1);
    }

    // The title's exchange rate and today's rate of its currency.
    pCotacao = painel("pCotacao", aba);
    {
        auto *v = new QVBoxLayout(pCotacao);
        v->addWidget(negrito(QStringLiteral("Cotação"), pCotacao));
        v->addWidget(valor(MainTable, QStringLiteral("VALOR_CAMBIO"), pCotacao, "DBTextCambio"));
        v->addWidget(valor(MainTable, QStringLiteral("COTACAO_HOJE"), pCotacao, "DBTextCotacaoHoje"));
        v->addStretch(1);
    }

    pMoedaEstrangeira = painel("pMoedaEstrangeira", aba);
    {
        auto *g = new QGridLayout(pMoedaEstrangeira);
        lbMoedaEstrangeira = negrito(QString(), pMoedaEstrangeira, "lbMoedaEstrangeira");
        g->addWidget(lbMoedaEstrangeira, 0, 0, 1, 2);
        g->addWidget(rotulo(QStringLiteral("Atualizado"), pMoedaEstrangeira), 1, 0);
        g->addWidget(valor(MainTable, QStringLiteral("VALOR_ATUALIZADO_DOLAR"), pMoedaEstrangeira, "DBText23"), 1, 1);
        g->addWidget(rotulo(QStringLiteral("Liquidado"), pMoedaEstrangeira), 2, 0);
        g->addWidget(valor(MainTable, QStringLiteral("VALOR_LIQUIDO_DOLAR"), pMoedaEstrangeira, "DBText24"), 2, 1);
        g->setRowStretch(3, 1);
        g->setColumnStretch(1, 1);
    }

    for (QWidget *p : std::initializer_list<QWidget *>{pLegenda, pMoedaNacional, pCotacao, pMoedaEstrangeira})
        resumo->addWidget(p);
    resumo->addStretch(1);
    ArrumaPaineisMoeda(false);
}

bool TF_Titulo_Pagar_Detalhe::tituloEmMoedaEstrangeira() const
{
    const QString indice = titulo().fieldByName(QStringLiteral("CODIGO_INDICE")).asString();
    return !indice.isEmpty() && indice != framework::ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toString();
}

// Left to right: the legend, the national values, and for a title in a
// foreign currency its rates and the foreign values. The widths are those
// the panels were drawn with (the legend's 185 pixels less the gap; the
// national panel 409, or 608 when it stands alone); the layout keeps their
// order and grows a panel whose texts need more on a larger font.
void TF_Titulo_Pagar_Detalhe::ArrumaPaineisMoeda(bool estrangeira)
{
    pLegenda->setMinimumWidth(177);
    pMoedaNacional->setMinimumWidth(estrangeira ? 409 : 608);
    pCotacao->setMinimumWidth(74);
    pLegenda->setVisible(true);
    pMoedaNacional->setVisible(true);
    pCotacao->setVisible(estrangeira);
    pMoedaEstrangeira->setVisible(estrangeira);
}

} // namespace payables
