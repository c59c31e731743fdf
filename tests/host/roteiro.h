#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace roadtest {

// Thrown by a helper that cannot do what the script asks (a missing or
// disabled control): the script stops and answers every window left.
struct Falha {
    QString texto;
};

// The answers to the modal windows a click opens, in the order they come:
// each waits for the active modal window it matches, then acts on it. The
// windows are the library's own, found through QApplication only.
class Roteiro {
public:
    using Casa = std::function<bool(QWidget &)>;
    using Acao = std::function<void(QWidget &)>;

    Roteiro();
    ~Roteiro();
    Roteiro(const Roteiro &) = delete;
    Roteiro &operator=(const Roteiro &) = delete;

    // A dialog by its objectName.
    Roteiro &janela(const QString &nome, Acao acao);
    // A message box whose text contains `trecho`, answered with the button
    // whose text (without '&') is `botao`.
    Roteiro &mensagem(const QString &trecho, const QString &botao);
    Roteiro &quando(const QString &descricao, Casa casa, Acao acao);
    // A question that may come at any point, always answered the same way.
    Roteiro &sempre(const QString &trecho, const QString &botao);

    // Runs `disparo` (a click that opens modal windows) and returns once
    // every step ran, or a step failed or waited too long; false then, with
    // the reason in falhas().
    bool executa(const std::function<void()> &disparo);
    const QStringList &falhas() const { return m_falhas; }
    // The texts of the message boxes answered so far.
    const QStringList &mensagens() const { return m_mensagens; }

private:
    struct Passo {
        QString descricao;
        Casa casa;
        Acao acao;
    };
    void agenda();
    void verifica();
    void falha(const QString &texto);

    QObject m_contexto;
    std::deque<Passo> m_passos;
    std::vector<Passo> m_sempre;
    QStringList m_falhas;
    QStringList m_mensagens;
    qint64 m_desde = 0;
    bool m_abortado = false;
};

// How a window looks to a person: class, name, title and visible texts.
QString descreve(QWidget *w);

// The child of `pai` named `nome`, of type T; throws Falha when missing.
template <class T>
T *filho(QWidget &pai, const QString &nome)
{
    if (pai.objectName() == nome)
        if (auto *t = qobject_cast<T *>(&pai))
            return t;
    auto *c = pai.findChild<T *>(nome);
    if (!c)
        throw Falha{QStringLiteral("%1 has no %2").arg(pai.objectName(), nome)};
    return c;
}

// A visible, enabled button clicked as a user would.
void clica(QWidget &pai, const QString &nome);
void clica(QAbstractButton *botao);
// Types into a line edit and leaves it (its bound field takes the text and
// its exit handler runs).
void digita(QWidget &pai, const QString &nome, const QString &texto);
// Sets a cell of a grid through its model, as its cell editor does.
void celula(QWidget &pai, const QString &grade, int linha, const QString &coluna, const QVariant &valor);
// Picks `opcao` in the list a grid's cell edits through (its combo editor),
// confirmed with Enter as a user does.
void escolhe(QWidget &pai, const QString &grade, int linha, const QString &coluna, const QString &opcao);
// Picks `opcao` in a bound combo box as a user does (the choice is taken on activation).
void escolheCombo(QWidget &pai, const QString &nome, const QString &opcao);
// Answers a print dialog with "print to file" as PDF into `arquivo`.
void imprimeEmPdf(QWidget &dialogo, const QString &arquivo);
// The text a grid shows in a cell (column by its header).
QString textoCelula(QWidget &pai, const QString &grade, int linha, const QString &coluna);
// Shows the tab holding the page named `pagina`.
void abreAba(QWidget &pai, const QString &pagina);
// Saves a picture of the window under the temporary folder; returns its path.
QString retrato(QWidget &janela, const QString &nome);
// The top-level window named `nome` that is shown, or null.
QWidget *janelaAberta(const QString &nome);

} // namespace roadtest
