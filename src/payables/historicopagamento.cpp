/*
 * Builds the statement and the printed A4 report of a payable title's payment history. The two
 * functions do not call each other; they meet through field names, as the report's column table
 * and its open amount read the aliases that the statement gives. The report function fills the
 * page header from the title's current row, then lays out the column captions and detail fields in
 * one pass, then the summary and the footer. Last it hands the payment query to the layouter,
 * which runs before the function returns.
 */
#include "historicopagamento.h"

#include "framework/globalroutines.h"
#include "framework/print/querydatasource.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"

#include <QFont>
#include <QPageSize>

namespace payables {

using platform::db::Query;
using platform::report::BandKind;
using platform::report::ReportElement;

QStringList sqlHistoricoPagamento()
{
    // VALOR_LIQUIDADO is a window sum over the whole result, repeated on each row. A live payment
    // of 100, a reversed one of 40 with its reversal entry, and 50 awaiting approval give 100 + 40
    // - 40 + 0 = 100. The CASE compares with the literal 'Aprovado', so the branches must spell it
    // alike. VALOR_ABERTO depends on the title alone: in another currency it is the unpaid rest
    // times the index value at :HOJE. IS DISTINCT FROM also gives a definite answer when a
    // currency code is null.
    static const char *const linhas[] = {
        "SELECT /*PRG #4044*/ X.*,",
        "       SUM(CASE WHEN X.SITUACAO <> 'Aprovado' THEN 0 WHEN X.ESTORNO = 1 THEN -X.VALOR_LIQUIDO",
        "                ELSE X.VALOR_LIQUIDO END) OVER () AS VALOR_LIQUIDADO,",
        "       CASE WHEN T.CODIGO_INDICE IS DISTINCT FROM CFG.MOEDA_NACIONAL",
        "            THEN (T.VALOR - ROUND(XARVO_FIN.PKG_TITULO_PAGAR_VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR,",
        "                                  CAST(:HOJE AS timestamp), T.CODIGO_INDICE), 2))",
        "                 * XARVO_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS timestamp))",
        "            ELSE XARVO_FIN.PKG_TITULO_PAGAR_VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS timestamp))",
        "       END AS VALOR_ABERTO,",
        "       T.DESCONTO_DIARIO, I.CIFRA",
        "  FROM (",
        // Bank payments.
        "SELECT P.ESTORNO, 'Aprovado' AS SITUACAO, P.DATA_PAGAMENTO AS DATA, P.CODIGO_TIPO_BAIXA, P.USUARIO, P.DATA_CRIACAO,",
        "       CC.CODIGO_BANCO, CC.CODIGO_AGENCIA, CC.NUMERO_CONTA,",
        "       CASE WHEN M.SEQUENCIAL_MOVIMENTO_BANCARIO IS NULL THEN NULL",
        "            ELSE '(' || COALESCE(M.TIPO_MOVIMENTO, '') || ') ' || COALESCE(M.DOCUMENTO, '') END AS DOCUMENTO,",
        "       P.ACRESCIMOS, P.DESCONTOS, P.VALOR_LIQUIDO, P.VALOR_BRUTO,",
        "       CASE WHEN M.SITUACAO = 'C' THEN '*' ELSE '' END AS CONCILIADO,",
        "       P.MOEDA_PAGAMENTO, P.VALOR_COTACAO, P.OBSERVACAO, P.SEQUENCIAL_TITULO_PAGAR",
        "  FROM XARVO_FIN.PAGAMENTO_TITULO P",
        "  LEFT JOIN XARVO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO",
        "  LEFT JOIN XARVO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = M.ID_CONTA_CORRENTE",
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL AS integer)",
        "/*FILTRO*/",
        "UNION ALL",
        // Invoice settlements.
        "SELECT 0, 'Aprovado', F.DATA_PAGAMENTO, F.CODIGO_TIPO_BAIXA, F.USUARIO, F.DATA_CRIACAO, NULL, NULL, NULL,",
        "       CASE WHEN F.SEQUENCIAL_NOTA_DEVOLUCAO IS NOT NULL THEN '(DEV-NF: ' || N.NUMERO_NOTA || ')'",
        "            ELSE '(' || COALESCE(E.CODIGO_ESPECIE, '') || ') ' || COALESCE(T.NUMERO_TITULO, '') END,",
        "       F.JUROS + F.MULTA, F.DESCONTO + F.ABATIMENTO, F.VALOR_LIQUIDO, F.VALOR_BRUTO, '',",
        "       T.CODIGO_INDICE, NULL, F.OBSERVACAO, F.SEQUENCIAL_TITULO_PAGAR",
        "  FROM XARVO_FIN.PAGAMENTO_FATURA F",
        "  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN XARVO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        "  LEFT JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = F.SEQUENCIAL_NOTA_DEVOLUCAO",
        " WHERE F.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL AS integer)",
        "UNION ALL",
        // Settlements awaiting approval.
        "SELECT 0, 'Aguardando Aprovação', W.DATA_PAGAMENTO, W.CODIGO_TIPO_BAIXA, W.USUARIO, W.DATA_CRIACAO, NULL, NULL, NULL,",
        "       '(' || COALESCE(E.CODIGO_ESPECIE, '') || ') ' || COALESCE(T.NUMERO_TITULO, ''),",
        "       W.JUROS + W.MULTA, W.DESCONTO + W.ABATIMENTO, W.VALOR_LIQUIDO, W.VALOR_BRUTO, '',",
        "       T.CODIGO_INDICE, NULL, W.OBSERVACAO, W.SEQUENCIAL_TITULO_PAGAR",
        "  FROM XARVO_GER.PAGAMENTO_FATURA_WF W",
        "  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = W.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN XARVO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE W.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL AS integer) AND W.SITUACAO = 'P'",
        "UNION ALL",
        // Reversed payments and, below, the reversal entries.
        "SELECT 0, 'Aprovado', R.DATA_PAGAMENTO, R.CODIGO_TIPO_BAIXA, R.USUARIO, R.DATA_CRIACAO,",
        "       CC.CODIGO_BANCO, CC.CODIGO_AGENCIA, CC.NUMERO_CONTA,",
        "       '(' || COALESCE(M.TIPO_MOVIMENTO, '') || ') ' || COALESCE(M.DOCUMENTO, ''),",
        "       R.ACRESCIMOS, R.DESCONTOS, R.VALOR_LIQUIDO, R.VALOR_BRUTO,",
        "       CASE WHEN M.SITUACAO = 'C' THEN '*' ELSE '' END, R.MOEDA_PAGAMENTO, R.VALOR_COTACAO, R.OBSERVACAO,",
        "       R.SEQUENCIAL_TITULO_PAGAR",
        "  FROM XARVO_FIN.ESTORNO_PAGAMENTO_TITULO R",
        "  LEFT JOIN XARVO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO",
        "  LEFT JOIN XARVO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = M.ID_CONTA_CORRENTE",
        " WHERE R.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL AS integer)",
        "UNION ALL",
        "SELECT 1, 'Aprovado', R.DATA_ESTORNO, R.CODIGO_TIPO_BAIXA, R.USUARIO, R.DATA_CRIACAO,",
        "       CC.CODIGO_BANCO, CC.CODIGO_AGENCIA, CC.NUMERO_CONTA,",
        "       '(' || COALESCE(M.TIPO_MOVIMENTO, '') || ') ' || COALESCE(M.DOCUMENTO, ''),",
        "       R.ACRESCIMOS, R.DESCONTOS, R.VALOR_LIQUIDO, R.VALOR_BRUTO,",
        "       CASE WHEN M.SITUACAO = 'C' THEN '*' ELSE '' END, R.MOEDA_PAGAMENTO, R.VALOR_COTACAO, R.OBSERVACAO,",
        "       R.SEQUENCIAL_TITULO_PAGAR",
        "  FROM XARVO_FIN.ESTORNO_PAGAMENTO_TITULO R",
        "  LEFT JOIN XARVO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_ESTORNO",
        "  LEFT JOIN XARVO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = M.ID_CONTA_CORRENTE",
        " WHERE R.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL AS integer)",
        ") X",
        "  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR",
        "  LEFT JOIN XARVO_FIN.INDICE I ON I.CODIGO_INDICE = X.MOEDA_PAGAMENTO",
        " CROSS JOIN (SELECT MAX(C.MOEDA_NACIONAL) AS MOEDA_NACIONAL FROM XARVO.CONFIG_XARVO C) CFG",
        " ORDER BY X.DATA, X.DATA_CRIACAO, X.ESTORNO",
    };
    QStringList sql;
    // The literals hold accented text such as 'Aguardando Aprovação', so they are decoded as
    // UTF-8; reading them as Latin-1 would garble the status.
    for (const char *l : linhas)
        sql << QString::fromUtf8(l);
    return sql;
}

// Needs `titulo` on the wanted row, since its fields are read where it stands and it is never
// moved. `baixa` must be open with the field names of the statement; its cursor is moved here.
platform::report::ReportDocument documentoHistoricoPagamento(Query &titulo, Query &baixa, const ResumoImpresso &resumo)
{
    const QString dinheiro = QStringLiteral("#,0.00;-#,0.00");
    platform::report::Report r(QStringLiteral("RB_Relatorio"));
    r.setTitle(QStringLiteral("Histórico Pagamento"));
    r.setPageSize(QPageSize(QPageSize::A4));
    auto campo = [&](const char *nome) { return titulo.fieldByName(QLatin1String(nome)); };

    // The height of 110 is exactly the column captions' top of 96 plus their 14. The reference is
    // used again in the column loop, after the detail band has been added, so it has to stay valid
    // across addBand.
    auto &cabecalho = r.addBand(BandKind::PageHeader, 110, QStringLiteral("ppHeaderBand1"));
    // A company without a logo leaves the picture empty.
    cabecalho.add(ReportElement::image(QStringLiteral("ppImageLogo"), {558, 0, 160, 60}, framework::RetornaLogotipo()));
    cabecalho.add(ReportElement::label(QStringLiteral("ppLabelTitulo"), {0, 0, 540, 22}, QStringLiteral("Histórico Pagamento")));
    const std::pair<const char *, QString> linhas[] = {
        {"Empresa:", campo("RAZAO_SOCIAL_EMPRESA").asString()},
        {"Fornecedor:", campo("RAZAO_SOCIAL_FORNECEDOR").asString()},
        {"Vencimento:", campo("DATA_VENCIMENTO").asDate().toString(QStringLiteral("dd/MM/yyyy"))},
        {"N° Título:", campo("NUMERO_TITULO").asString()},
        {"Valor:", platform::db::formatDisplay(campo("VALOR").value(), dinheiro)},
    };
    // The five lines start at 26, 40, 54, 68 and 82, so the last ends at 96, where the column
    // captions begin. A sixth line would need the captions and the band height moved down.
    double y = 26;
    int n = 0;
    for (const auto &[rotulo, valor] : linhas) {
        const QString sufixo = QString::number(++n);
        cabecalho.add(ReportElement::label(QStringLiteral("ppRotulo") + sufixo, {0, y, 76, 14}, QString::fromUtf8(rotulo)));
        cabecalho.add(ReportElement::label(QStringLiteral("ppValor") + sufixo, {82, y, 460, 14}, valor));
        y += 14;
    }
    // The columns, left to right across the page with a gap between each two:
    // caption, field, width, mask; amounts are right-aligned. Thirteen columns
    // take a smaller type than the header so that a full date, an amount of
    // millions and the captions fit their columns.
    // The bank columns stand a little further from the amounts.
    struct Coluna {
        const char *titulo, *campo;
        double largura;
        const char *formato;
        double antes = 0;
    };
    // The order here is both the print order and the order of the names given to the data source.
    // A width of 0 takes the rest of the line, so it has to be the last entry. The fixed widths
    // add up to 576; with twelve gaps of 6 and the extra 8 before Banco, Usuário starts at 656 and
    // gets the body width less 656. Widening a column narrows Usuário by as much.
    static const Coluna colunas[] = {
        {"Conc.", "CONCILIADO", 28, ""},         {"Data", "DATA", 54, "DD/MM/YYYY"},
        {"Tipo", "CODIGO_TIPO_BAIXA", 24, ""},   {"Moeda", "CIFRA", 32, ""},
        {"Bruto", "VALOR_BRUTO", 60, "#,0.00;-#,0.00"},
        {"Acréscimos", "ACRESCIMOS", 60, "#,0.00;-#,0.00"},
        {"Descontos", "DESCONTOS", 60, "#,0.00;-#,0.00"},
        {"Líquido", "VALOR_LIQUIDO", 60, "#,0.00;-#,0.00"},
        {"Banco", "CODIGO_BANCO", 30, "", 8},    {"Agência", "CODIGO_AGENCIA", 40, ""},
        {"Conta", "NUMERO_CONTA", 48, ""},       {"Documento", "DOCUMENTO", 80, ""},
        {"Usuário", "USUARIO", 0, ""}, // what is left of the line
    };
    const double folga = 6;
    const double larguraLinha = r.bodyRect().width();
    QFont letraColunas = r.defaultFont();
    letraColunas.setPointSizeF(7);
    auto &detalhe = r.addBand(BandKind::Detail, 14, QStringLiteral("ppDetailBand1"));
    QStringList nomes;
    double x = 0;
    for (const Coluna &c : colunas) {
        x += c.antes;
        const double largura = c.largura > 0 ? c.largura : larguraLinha - x;
        // The first character of the mask decides: '#' marks an amount, while the date mask and
        // the empty mask (whose first character is the terminator) go left. The mask may be empty
        // but not a null pointer.
        const Qt::Alignment alinhamento =
            (*c.formato == '#' ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // From here to the end of the loop body `titulo` and `campo` are these elements and hide
        // the query and the lambda of the same names.
        ReportElement titulo = ReportElement::label(QStringLiteral("ppTitulo") + QLatin1String(c.campo),
                                                    {x, 96, largura, 14}, QString::fromUtf8(c.titulo));
        // Same x and width as the caption, but y counts from the top of the detail band, so each
        // value prints under its caption.
        ReportElement campo = ReportElement::field(QStringLiteral("pp") + QLatin1String(c.campo), {x, 0, largura, 14},
                                                   QLatin1String(c.campo), QLatin1String(c.formato));
        // Font and alignment are set before the two elements are moved into their bands, as the
        // locals must not be relied on afterwards.
        for (ReportElement *e : {&titulo, &campo}) {
            e->setFont(letraColunas);
            e->setAlignment(alinhamento);
        }
        cabecalho.add(std::move(titulo));
        detalhe.add(std::move(campo));
        nomes << QLatin1String(c.campo);
        x += largura + folga;
    }

    // The summary: original, updated, liquidated in national and in foreign
    // currency, and open; a line left out moves the lines below it up.
    QVariant aberto;
    // The open amount is the same on every row, so the first one is enough. Without payments there
    // is no row to read it from, and `aberto` goes to formatDisplay as an invalid QVariant.
    if (baixa.recordCount() > 0) {
        baixa.first();
        aberto = baixa.fieldByName(QStringLiteral("VALOR_ABERTO")).value();
    }
    // With all five lines shown the last one starts at 99 and ends at 113, within the 120.
    auto &resumoBanda = r.addBand(BandKind::Summary, 120, QStringLiteral("ppSummaryBand1"));
    struct Linha {
        const char *nome;
        QString rotulo;
        QVariant valor;
        bool mostra;
    };
    // "Atualizado" is the VALOR_LIQUIDO of the title, not that of a payment. The two liquidated
    // amounts come ready from `resumo`; the statement's VALOR_LIQUIDADO is not read here.
    const Linha totais[] = {
        {"Original", QStringLiteral("Original"), campo("VALOR").value(), true},
        {"Atualizado", QStringLiteral("Atualizado"), campo("VALOR_LIQUIDO").value(), true},
        {"LiquidadoNacional", resumo.rotuloNacional, resumo.nacional, resumo.mostraNacional},
        {"LiquidadoEstrangeiro", resumo.rotuloEstrangeiro, resumo.estrangeiro, resumo.mostraEstrangeiro},
        {"EmAberto", QStringLiteral("Em Aberto"), aberto, true},
    };
    y = 35;  // 9.26 mm, then every 4.233 mm
    // With every line shown the tops are 35, 51, 67, 83 and 99. If the foreign line is hidden, y
    // is not advanced for it and "Em Aberto" prints at 83.
    for (const Linha &l : totais) {
        if (!l.mostra)
            continue;
        const QString sufixo = QLatin1String(l.nome);
        resumoBanda.add(ReportElement::label(QStringLiteral("ppResumo") + sufixo, {400, y, 124, 14}, l.rotulo));
        resumoBanda
            .add(ReportElement::label(QStringLiteral("ppTotal") + sufixo, {530, y, 110, 14},
                                      platform::db::formatDisplay(l.valor, dinheiro)))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
        y += 16;
    }

    auto &rodape = r.addBand(BandKind::PageFooter, 22, QStringLiteral("ppFooterBand1"));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelProduto"), {0, 4, 300, 16}, QStringLiteral("Corvanta ERP")));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelEmissao"), {380, 4, 54, 16}, QStringLiteral("Emissão :")));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable1"), {440, 4, 110, 16},
                                     platform::report::SystemData::PrintDateTime));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable2"), {600, 4, 60, 16},
                                     platform::report::SystemData::PageNumber));

    // The report keeps a pointer to this local, so the layout has to be finished before the
    // function returns. The names must match fields of `baixa`, CIFRA included, which the
    // statement takes from the currency join.
    framework::QueryDataSource dados(&baixa, nomes);
    r.setDataSource(&dados);
    return platform::report::ReportLayouter::layout(r);
}

} // namespace payables
