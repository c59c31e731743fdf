// The payment history of a title from all its sources: bank payments,
// invoice settlements, settlements awaiting approval, reversed payments and
// their reversal entries; and its print.
#include "historicopagamento.h"
#include "titulofixture.h"

#include "platform/report/reportpainter.h"

#include "scriptedmodalrunner.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using platform::db::Query;

namespace {

class HistoricoTela : public TituloTest<HistoricoTela> {
public:
    static constexpr const char *DatabaseName = "payables_historicotela";
};

TEST_F(HistoricoTela, every_source_shows_and_only_approved_payments_count_as_liquidated)
{
    entra("aprovador");
    const QDate hoje = guardado(QStringLiteral("SELECT current_date")).toDate();
    auto data = [&](int dias) { return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); };
    QString texto;
    lista->carregaTitulo(4013);
    ASSERT_EQ(titulos().recordCount(), 1);
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        TF_Titulo_Pagar_Detalhe &e = editor();
        Query &b = e.Q_Baixa();
        QStringList linhas;
        for (b.first(); !b.eof(); b.next()) {
            QStringList l;
            for (const char *c : {"ESTORNO", "SITUACAO", "DATA", "DOCUMENTO", "VALOR_LIQUIDO", "CONCILIADO"})
                l << b.fieldByName(QLatin1String(c)).displayText();
            linhas << l.join(QLatin1Char('|'));
        }
        b.first();
        EXPECT_EQ(linhas, (QStringList{
                              QStringLiteral("0|Aprovado|%1|(TED) 000470|410,00|").arg(data(-6)),
                              QStringLiteral("1|Aprovado|%1|(EST) 000471|410,00|").arg(data(-5)),
                              QStringLiteral("0|Aprovado|%1|(DEV-NF: 5120)|300,00|").arg(data(-4)),
                              QStringLiteral("0|Aguardando Aprovação|%1|(DUP) FERR-2041|200,00|").arg(data(-1)),
                          }));
        // The reversal nets out; the settlement awaiting approval paid nothing yet.
        EXPECT_EQ(payables::Decimal::fromVariant(b.fieldByName(QStringLiteral("VALOR_LIQUIDADO")).value()).toFixed(2),
                  QStringLiteral("300.00"));
        EXPECT_EQ(e.ValorBaixadoSemModalidade().toFixed(2), QStringLiteral("300.00"));
        e.PageControl1->setCurrentWidget(e.TabSheet3);
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
        EXPECT_TRUE(e.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/historico_pagamento.png")));

        const QString pdf = QDir::tempPath() + QStringLiteral("/payables/historico_pagamento_4013.pdf");
        QString erro;
        ASSERT_TRUE(platform::report::ReportPainter::writePdf(payables::documentoHistoricoPagamento(titulos(), b), pdf, &erro))
            << erro.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        texto = QString::fromUtf8(p.readAllStandardOutput());
        titulos().cancel();
        e.close();
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(janela.allRun());
    for (const char *esperado : {"Histórico Pagamento", "FERR-2041", "(DEV-NF: 5120)", "(EST) 000471", "Conc.", "Usuário",
                                 "FINANCEIRO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Liquidado +300,00")).match(texto).hasMatch()) << texto.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
