/*
 * Asks the user for a written reason in a modal dialog and hands back the text, or nothing when it
 * was not confirmed. Each dialog is a form with one text box; the inherited B_Sair button is
 * relabelled as the confirm button and its handler ends with mrOk. The two asking functions run
 * the dialog and treat every other result as a refusal.
 */
#include "justificativas.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders {

using platform::ui::ModalRunner;

namespace {

QPlainTextEdit *memo(QWidget *area, const QString &nome)
{
    auto *m = new QPlainTextEdit(area);
    m->setObjectName(nome);
    // Passing area to the constructor installs the layout on it, so the box grows with the window;
    // area also owns the box through Qt's parenting.
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m);
    return m;
}

} // namespace

TF_JustificativaOrdemCompraGado::TF_JustificativaOrdemCompraGado(const QString &texto, QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_JustificativaOrdemCompraGado"));
    setWindowTitle(QStringLiteral("Justificativa Ordem de Compra Gado"));
    B_Sair->setText(QStringLiteral("&Gravar"));
    DBMemo1 = memo(clientArea(), QStringLiteral("DBMemo1"));
    DBMemo1->setPlainText(texto);
    resize(480, 260);
}

void TF_JustificativaOrdemCompraGado::B_SairClick()
{
    done(platform::ui::mrOk);
}

TF_OrdemCompraJustificativaPreco::TF_OrdemCompraJustificativaPreco(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_OrdemCompraJustificativaPreco"));
    setWindowTitle(QStringLiteral("Justifique Negociação Acima da Tabela de Preços"));
    B_Sair->setText(QStringLiteral("&Confirmar"));
    bCancelar = addToolButton("bCancelar", "TF_OrdemCompraJustificativaPreco", "C&ancelar", "Fechar a tela");
    platform::ui::connectGuarded(bCancelar, &QToolButton::clicked, this, [this] { reject(); });
    MemoJustificativa = memo(clientArea(), QStringLiteral("MemoJustificativa"));
    resize(480, 260);
}

void TF_OrdemCompraJustificativaPreco::B_SairClick()
{
    done(platform::ui::mrOk);
}

std::optional<QString> pedeJustificativaCancelamento(const QString &atual, QWidget *parent)
{
    TF_JustificativaOrdemCompraGado dialogo(atual, parent);
    if (ModalRunner::run(dialogo) != platform::ui::mrOk)
        return std::nullopt;
    // An empty box confirmed returns an empty string, not nullopt; a caller has to tell the two
    // apart, since only nullopt means the user backed out.
    return dialogo.DBMemo1->toPlainText();
}

std::optional<QString> pedeJustificativaPreco(QWidget *parent)
{
    TF_OrdemCompraJustificativaPreco dialogo(parent);
    if (ModalRunner::run(dialogo) != platform::ui::mrOk)
        return std::nullopt;
    const QString texto = dialogo.MemoJustificativa->toPlainText();
    // Trimming serves the test only: "  " is refused, while " frete " goes back with its spaces.
    if (texto.trimmed().isEmpty()) {
        platform::ui::Messages::warning(
            QStringLiteral("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"), parent);
        return std::nullopt;
    }
    return texto;
}

} // namespace purchase_orders
