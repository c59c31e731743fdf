// The planner's order document: "&Imprime" shows it, "&Enviar" mails it.
#include "U_OrdemCompra.h"

#include "dadosordem.h"
#include "emailordem.h"
#include "pdfordem.h"
#include "relatorioordem.h"

#include "database.h"
#include "framework/print/tf_preview.h"

#include "platform/db/query.h"

namespace purchase_orders {

namespace {

// Returns 0 when the list is closed or has no current row. Both buttons take only a number above 0
// as an order, so 0 makes them do nothing.
double ordemAtual(platform::db::Query &linha)
{
    if (!linha.isActive() || linha.currentRow() < 0)
        return 0;
    return linha.fieldByName(QStringLiteral("Número Ordem Compra")).asDouble();
}

} // namespace

void TF_OrdemCompra::B_PrintClick()
{
    const double ordem = ordemAtual(*MainTable);
    if (ordem <= 0)
        return;
    // The report keeps a pointer into these tables and reads them during layout, so they are
    // declared first and outlive it.
    const DadosOrdem dados = carregaDadosOrdem(framework::DataBase(), ordem);
    RelatorioOrdem relatorio(ModeloOrdem::Ordem, dados, logoEmpresa());
    framework::TF_Preview preview(this);
    preview.Execute(relatorio.layout());
}

void TF_OrdemCompra::b_enviarClick()
{
    const double ordem = ordemAtual(*MainTable);
    // The qualified name is needed: inside this method the bare name would find the method itself,
    // not the free function that sends the mail.
    if (ordem > 0)
        purchase_orders::b_enviarClick(this, framework::DataBase(), ordem);
}

} // namespace purchase_orders
