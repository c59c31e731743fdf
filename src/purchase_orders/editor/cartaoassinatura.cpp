/*
 * Decides under what file name a stored signature card may be written, and what an order's card
 * panel says about it, as two independent functions without state.
 */
#include "cartaoassinatura.h"

#include <QFileInfo>
#include <QStringList>

namespace purchase_orders {

QString nomeArquivoCartao(const QString &nomeGravado)
{
    QString nome = nomeGravado;
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = QFileInfo(nome).fileName().trimmed();
    // A stored value ending in a slash leaves no base name, and the two dot names stand for
    // folders.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return {};
    static const QStringList executaveis{"exe", "com", "bat", "cmd", "scr", "pif", "msi", "vbs", "vbe", "js", "jse",
                                         "wsf", "wsh", "ps1", "sh", "bash", "desktop", "jar", "lnk", "reg", "hta",
                                         "cpl", "appimage", "run", "bin", "py", "pl"};
    // Only the last suffix counts, in any case: "card.pdf.EXE" is refused.
    if (executaveis.contains(QFileInfo(nome).suffix().toLower()))
        return {};
    return nome;
}

SituacaoCartao situacaoCartao(bool existe, const std::optional<QDate> &vigencia, const QDate &hoje)
{
    if (!existe)
        return {QStringLiteral("Cartão de Assinatura não Anexado no Cadastro de Pecuarista"), false};
    // A card ending today still counts as attached, as does one with no valid end date.
    if (vigencia && vigencia->isValid() && *vigencia < hoje)
        return {QStringLiteral("Cartão de Assinatura Expirado em ") + vigencia->toString(QStringLiteral("dd/MM/yyyy")),
                false};
    return {QStringLiteral("Cartão de Assinatura Anexado"), true};
}

} // namespace purchase_orders
