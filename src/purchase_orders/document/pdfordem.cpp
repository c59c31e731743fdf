/*
 * Turns a laid-out order into PDF bytes and stores them where a close needs them. pdfOrdem does
 * the printing for the e-mail as well as for both stored documents. documentosFechamento is the
 * entry for a close: it tries the approval attachment first, then the order's own PDF for
 * future-market orders. The storing functions open no transaction and catch nothing, so an error
 * reaches the caller, which decides the fate of the whole close.
 */
#include "pdfordem.h"

#include "dadosordem.h"

#include "globalroutines.h"

#include "platform/db/session.h"
#include "platform/report/reportpainter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <stdexcept>

namespace purchase_orders {

QByteArray pdfOrdem(ModeloOrdem modelo, const DadosOrdem &dados, const QImage &logo, const QString &nome)
{
    RelatorioOrdem relatorio(modelo, dados, logo);
    const auto documento = relatorio.layout();
    // Readable by this user only, removed when it goes out of scope.
    QTemporaryFile arquivo(QDir(QDir::tempPath()).filePath(nome + QStringLiteral("-XXXXXX.pdf")));
    if (!arquivo.open())
        throw std::runtime_error(("Não foi possível criar o arquivo temporário: " + arquivo.errorString()).toStdString());
    // Closed so the writer can open it by name. Closing does not delete a QTemporaryFile; its
    // destructor does, which also covers the exceptions thrown below.
    arquivo.close();
    QString erro;
    if (!platform::report::ReportPainter::writePdf(documento, arquivo.fileName(), &erro))
        throw std::runtime_error(erro.toStdString());
    // Read through a second file object. Being declared later, it is destroyed first, so its
    // handle is closed before the temporary file is removed.
    QFile pdf(arquivo.fileName());
    if (!pdf.open(QIODevice::ReadOnly))
        throw std::runtime_error(pdf.errorString().toStdString());
    return pdf.readAll();
}

QImage logoEmpresa()
{
    try {
        return framework::RetornaLogotipo();
    } catch (...) {
        // A null image is the sign for no logo, and the page header hides its picture on it.
        return {};
    }
}

// Order 1234 gives OC_MATERIA_PRIMA1234. The cast avoids the exponent form a large double would
// take.
QString nomeAnexoAprovacao(double ordem)
{
    return QStringLiteral("OC_MATERIA_PRIMA") + QString::number(qint64(ordem));
}

bool gerarAnexoParaAprovacao(platform::db::Session &session, double ordem, const QImage &logo)
{
    const DadosOrdem dados = carregaDadosOrdem(session, ordem);
    // The flag travels with the order's rows, so an order without items reads as 0 and gets no
    // attachment, as does a company with the workflow off.
    if (dados.campo(QStringLiteral("aprovacao_ordem_compra")).toInt() != 1)
        return false;
    // One name serves both the temporary file and the stored attachment.
    const QString nome = nomeAnexoAprovacao(ordem);
    const QByteArray pdf = pdfOrdem(ModeloOrdem::Anexo, dados, logo, nome);
    session.exec(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_grava_anexo_aprovacao($1, $2, $3)"),
                 {ordem, nome, pdf});
    return true;
}

// Reads the order again and prints the Ordem model, not the attachment model. It tests no
// condition itself; on a close, documentosFechamento decides whether it runs.
void gravaPDFOrdemCompra(platform::db::Session &session, double AIdOrdemCompraGado, const QImage &logo)
{
    const DadosOrdem dados = carregaDadosOrdem(session, AIdOrdemCompraGado);
    const QByteArray pdf = pdfOrdem(ModeloOrdem::Ordem, dados, logo,
                                    QStringLiteral("OrdemCompraGado_") + QString::number(qint64(AIdOrdemCompraGado)));
    // Overwrites the PDF a previous call stored for the same order.
    session.exec(QStringLiteral("UPDATE XARVO_PEC.ORDEM_COMPRA_GADO SET PDF_ACEITE_NEGOCIACAO_M_FUTURO = $2"
                                " WHERE ID_ORDEM_COMPRA_GADO = $1"),
                 {AIdOrdemCompraGado, pdf});
}

void documentosFechamento(platform::db::Session &session, double ordem, const QImage &logo)
{
    gerarAnexoParaAprovacao(session, ordem, logo);
    // Both the company's parameter and the order's flag must be 1. A company without a parameter
    // row gives null, which COALESCE turns into 0; an order that does not exist gives no value,
    // which converts to false.
    const bool futura =
        session
            .scalar(QStringLiteral("SELECT COALESCE(p.aceite_negociacao_futura, 0) = 1"
                                   "       AND COALESCE(o.negociacao_mercado_futuro, 0) = 1"
                                   "  FROM xarvo_pec.ordem_compra_gado o"
                                   "  LEFT JOIN xarvo_pec.parametro_ordem_compra_gado p ON p.codigo_empresa = o.codigo_empresa"
                                   " WHERE o.id_ordem_compra_gado = $1"),
                    {ordem})
            .toBool();
    if (futura)
        gravaPDFOrdemCompra(session, ordem, logo);
}

} // namespace purchase_orders
