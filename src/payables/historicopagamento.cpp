#include "historicopagamento.h"

#include "decimal.h"

#include "framework/print/querydatasource.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"

#include <QPageSize>

namespace payables {

using platform::db::Query;
using platform::report::BandKind;
using platform::report::ReportElement;

platform::report::ReportDocument documentoHistoricoPagamento(Query &titulo, Query &baixa)
{
    const QString dinheiro = QStringLiteral("#,0.00;-#,0.00");
    platform::report::Report r(QStringLiteral("RB_Relatorio"));
    r.setTitle(QStringLiteral("Histórico Pagamento"));
    r.setPageSize(QPageSize(QPageSize::A4));
    auto campo = [&](const char *nome) { return titulo.fieldByName(QLatin1String(nome)); };

    auto &cabecalho = r.addBand(BandKind::PageHeader, 110, QStringLiteral("ppHeaderBand1"));
    cabecalho.add(ReportElement::label(QStringLiteral("ppLabelTitulo"), {0, 0, 700, 22}, QStringLiteral("Histórico Pagamento")));
    const std::pair<const char *, QString> linhas[] = {
        {"Empresa:", campo("RAZAO_SOCIAL_EMPRESA").asString()},
        {"Fornecedor:", campo("RAZAO_SOCIAL_FORNECEDOR").asString()},
        {"Vencimento:", campo("DATA_VENCIMENTO").asDate().toString(QStringLiteral("dd/MM/yyyy"))},
        {"N° Título:", campo("NUMERO_TITULO").asString()},
        {"Valor:", platform::db::formatDisplay(campo("VALOR").value(), dinheiro)},
    };
    double y = 26;
    int n = 0;
    for (const auto &[rotulo, valor] : linhas) {
        const QString sufixo = QString::number(++n);
        cabecalho.add(ReportElement::label(QStringLiteral("ppRotulo") + sufixo, {0, y, 80, 14}, QString::fromUtf8(rotulo)));
        cabecalho.add(ReportElement::label(QStringLiteral("ppValor") + sufixo, {82, y, 500, 14}, valor));
        y += 14;
    }
    static const std::pair<const char *, double> colunas[] = {
        {"Data", 0}, {"Moeda", 70}, {"Bruto", 120}, {"Acréscimos", 200}, {"Descontos", 280}, {"Líquido", 360},
        {"Banco", 440}, {"Agência", 490}, {"Conta", 550}, {"Documento", 620}};
    for (const auto &[texto, x] : colunas)
        cabecalho.add(ReportElement::label(QStringLiteral("ppTitulo") + QString::fromUtf8(texto), {x, 96, 78, 14},
                                           QString::fromUtf8(texto)));

    auto &detalhe = r.addBand(BandKind::Detail, 16, QStringLiteral("ppDetailBand1"));
    const std::tuple<const char *, double, double, const char *> campos[] = {
        {"DATA_PAGAMENTO", 0, 68, "DD/MM/YYYY"}, {"CIFRA", 70, 48, ""},
        {"VALOR_BRUTO", 120, 78, "#,0.00;-#,0.00"}, {"ACRESCIMOS", 200, 78, "#,0.00;-#,0.00"},
        {"DESCONTOS", 280, 78, "#,0.00;-#,0.00"}, {"VALOR_LIQUIDO", 360, 78, "#,0.00;-#,0.00"},
        {"CODIGO_BANCO", 440, 48, ""}, {"CODIGO_AGENCIA", 490, 58, ""}, {"NUMERO_CONTA", 550, 68, ""},
        {"DOCUMENTO", 620, 120, ""}};
    QStringList nomes;
    for (const auto &[nome, x, largura, formato] : campos) {
        detalhe.add(ReportElement::field(QStringLiteral("pp") + QLatin1String(nome), {x, 0, largura, 14},
                                         QLatin1String(nome), QLatin1String(formato)));
        nomes << QLatin1String(nome);
    }

    // The summary: original, updated, liquidated (payments less reversals) and open.
    Decimal liquidado;
    QVariant aberto;
    for (int i = 0; i < baixa.recordCount(); ++i) {
        baixa.setCurrentRow(i);
        const Decimal valor = Decimal::fromVariant(baixa.fieldByName(QStringLiteral("VALOR_LIQUIDO")).value());
        liquidado = baixa.fieldByName(QStringLiteral("ESTORNO")).asInteger() == 1 ? liquidado - valor : liquidado + valor;
        aberto = baixa.fieldByName(QStringLiteral("VALOR_ABERTO")).value();
    }
    baixa.first();
    auto &resumo = r.addBand(BandKind::Summary, 120, QStringLiteral("ppSummaryBand1"));
    const std::pair<const char *, QVariant> totais[] = {
        {"Original", campo("VALOR").value()},
        {"Atualizado", campo("VALOR_LIQUIDO").value()},
        {"Liquidado", liquidado.toFixed(2).toDouble()},
        {"Em Aberto", aberto},
    };
    y = 35;  // 9.26 mm, then every 4.233 mm
    n = 0;
    for (const auto &[rotulo, valor] : totais) {
        const QString sufixo = QString::number(++n);
        resumo.add(ReportElement::label(QStringLiteral("ppResumo") + sufixo, {440, y, 90, 14}, QString::fromUtf8(rotulo)));
        resumo.add(ReportElement::label(QStringLiteral("ppTotal") + sufixo, {530, y, 110, 14},
                                        platform::db::formatDisplay(valor, dinheiro)));
        y += 16;
    }

    auto &rodape = r.addBand(BandKind::PageFooter, 22, QStringLiteral("ppFooterBand1"));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelProduto"), {0, 4, 300, 16}, QStringLiteral("Corvanta ERP")));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelEmissao"), {380, 4, 60, 16}, QStringLiteral("Emissão :")));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable1"), {440, 4, 110, 16},
                                     platform::report::SystemData::PrintDateTime));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable2"), {600, 4, 60, 16},
                                     platform::report::SystemData::PageNumber));

    framework::QueryDataSource dados(&baixa, nomes);
    r.setDataSource(&dados);
    return platform::report::ReportLayouter::layout(r);
}

} // namespace payables
