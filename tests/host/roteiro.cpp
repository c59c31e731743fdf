/*
 * Answers the modal windows of a Qt application from a scripted list while the click that opened
 * them is still blocked. Steps are queued first; executa then runs the click while a chain of
 * single-shot timers calls verifica, which holds the active modal window against the standing
 * answers and then the front step. Failures end up in falha, which drops the remaining steps and
 * switches verifica to closing windows so that the click can return. The free functions are meant
 * for step actions: they find controls by object name and throw Falha when one cannot be used.
 */
#include "roteiro.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace roadtest {

namespace {

// A step may wait this long for its window (builds and suites run beside us).
constexpr qint64 kEsperaPasso = 90000;
constexpr int kIntervalo = 30;

QString semAtalho(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

} // namespace

QString descreve(QWidget *w)
{
    if (!w)
        return QStringLiteral("(no window)");
    QString d = QStringLiteral("%1 '%2' \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                                      w->windowTitle());
    if (auto *box = qobject_cast<QMessageBox *>(w))
        d += QStringLiteral(": ") + box->text();
    if (auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
        d += QStringLiteral(": ") + memo->toPlainText();
    return d;
}

Roteiro::Roteiro() = default;

Roteiro::~Roteiro() = default;

Roteiro &Roteiro::janela(const QString &nome, Acao acao)
{
    return quando(nome, [nome](QWidget &w) { return w.objectName() == nome; }, std::move(acao));
}

Roteiro &Roteiro::mensagem(const QString &trecho, const QString &botao)
{
    return quando(
        QStringLiteral("message \"%1\"").arg(trecho),
        [trecho](QWidget &w) {
            auto *box = qobject_cast<QMessageBox *>(&w);
            return box && box->text().contains(trecho);
        },
        [this, botao](QWidget &w) {
            // The cast relies on the match function above, which accepts message boxes and nothing
            // else.
            auto &box = static_cast<QMessageBox &>(w);
            m_mensagens << box.text();
            for (QAbstractButton *b : box.buttons())
                if (semAtalho(b->text()) == botao) {
                    b->click();
                    return;
                }
            throw Falha{QStringLiteral("no button %1 on \"%2\"").arg(botao, box.text())};
        });
}

// Lets mensagem build the step at the back of the queue, then moves it to the standing list, which
// leaves the ordered steps as they were.
Roteiro &Roteiro::sempre(const QString &trecho, const QString &botao)
{
    mensagem(trecho, botao);
    m_sempre.push_back(std::move(m_passos.back()));
    m_passos.pop_back();
    return *this;
}

Roteiro &Roteiro::quando(const QString &descricao, Casa casa, Acao acao)
{
    m_passos.push_back({descricao, std::move(casa), std::move(acao)});
    return *this;
}

// Clearing the queue ends the waiting loop in executa. The step in progress is unaffected because
// verifica has already moved it out.
void Roteiro::falha(const QString &texto)
{
    m_falhas << texto;
    m_abortado = true;
    m_passos.clear();
}

// m_contexto bounds the timer's life: once it is destroyed with its Roteiro, Qt drops the pending
// shot and the captured this is not used.
void Roteiro::agenda()
{
    // A new single shot each time: a timer whose slot runs (and waits in
    // a window's own loop) would not fire again inside it.
    QTimer::singleShot(kIntervalo, &m_contexto, [this] { verifica(); });
}

void Roteiro::verifica()
{
    // Comes before any action, since an action may open another modal window and block there; the
    // next look must already be scheduled to answer it.
    agenda();
    QWidget *ativa = QApplication::activeModalWidget();
    if (m_abortado) {
        // Closes whatever is left so the click that opened it returns.
        if (auto *box = qobject_cast<QMessageBox *>(ativa)) {
            QAbstractButton *b = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
            if (b)
                b->click();
        } else if (auto *d = qobject_cast<QDialog *>(ativa)) {
            d->reject();
        }
        return;
    }
    if (!ativa) {
        m_desde = 0;
        return;
    }
    const QString esperado = m_passos.empty() ? QStringLiteral("nothing more") : m_passos.front().descricao;
    // Standing answers come before the ordered step and are not used up; a box that matches both
    // leaves the step waiting.
    for (Passo &s : m_sempre)
        if (s.casa(*ativa)) {
            // Exceptions must not pass through Qt's event loop, so a Falha becomes a recorded
            // failure here.
            try {
                s.acao(*ativa);
            } catch (const Falha &f) {
                falha(f.texto);
            }
            return;
        }
    if (m_passos.empty() || !m_passos.front().casa(*ativa)) {
        // A message or error nobody expects fails at once; another window
        // may be one a step is still closing, so it gets time.
        if (qobject_cast<QMessageBox *>(ativa) || ativa->objectName() == QLatin1String("F_Erro")) {
            falha(QStringLiteral("waiting for %1, got %2").arg(esperado, descreve(ativa)));
            return;
        }
        const qint64 agora = QDateTime::currentMSecsSinceEpoch();
        // Starts at the first sight of a window that does not match and keeps running if another
        // mismatching window takes its place. First seen at 1000 ms, it fails at the first look
        // after 91000.
        if (m_desde == 0)
            m_desde = agora;
        else if (agora - m_desde > kEsperaPasso)
            falha(QStringLiteral("waited too long for %1; the active window is %2").arg(esperado, descreve(ativa)));
        return;
    }
    Passo &p = m_passos.front();
    // Taken off the queue before it runs: the action may re-enter verifica through a nested event
    // loop, which must see the next step, and falha may clear the queue while the action is still
    // executing.
    Passo passo = std::move(p);
    m_passos.pop_front();
    if (qEnvironmentVariableIsSet("ROAD_TRACE"))
        qInfo("road: %s", qPrintable(passo.descricao));
    m_desde = 0;
    try {
        passo.acao(*ativa);
    } catch (const Falha &f) {
        falha(QStringLiteral("%1: %2").arg(passo.descricao, f.texto));
    }
}

bool Roteiro::executa(const std::function<void()> &disparo)
{
    m_abortado = false;
    m_desde = 0;
    agenda();
    try {
        // Does not return while a modal window it opened with exec() is up; the timer chain
        // answers those windows meanwhile.
        disparo();
    } catch (const Falha &f) {
        falha(f.texto);
    }
    // Steps left after the click returned wait for windows it opens later.
    QElapsedTimer relogio;
    // Started after the click has returned, so time spent in its windows does not count against
    // the 90 seconds.
    relogio.start();
    while (!m_passos.empty() && !m_abortado && relogio.elapsed() < kEsperaPasso)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Goes through falha and so sets m_abortado, which lets the loop below close what is open.
    if (!m_passos.empty())
        falha(QStringLiteral("never saw %1").arg(m_passos.front().descricao));
    // Windows the failure left open are closed before we return.
    while (m_abortado && QApplication::activeModalWidget() && relogio.elapsed() < 2 * kEsperaPasso)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const bool ok = m_falhas.isEmpty();
    m_abortado = false;
    return ok;
}

// click() on a disabled button does nothing, silently; the checks turn that into a failure.
// Visibility is taken relative to the window, so a button on a hidden tab page is refused.
void clica(QAbstractButton *botao)
{
    if (!botao->isEnabled())
        throw Falha{QStringLiteral("%1 is disabled").arg(botao->objectName())};
    if (!botao->isVisibleTo(botao->window()))
        throw Falha{QStringLiteral("%1 is hidden").arg(botao->objectName())};
    botao->click();
}

void clica(QWidget &pai, const QString &nome)
{
    clica(filho<QAbstractButton>(pai, nome));
}

void digita(QWidget &pai, const QString &nome, const QString &texto)
{
    auto *e = filho<QLineEdit>(pai, nome);
    if (!e->isEnabled() || e->isReadOnly())
        throw Falha{QStringLiteral("%1 does not take typing").arg(nome)};
    // Key events go through the edit's validator and emit textEdited, which setText() does not. An
    // empty text leaves the edit cleared.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
    // Leaving the edit: what a Tab to the next control sends it.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &saida);
}

namespace {

int colunaDe(QAbstractItemView *v, const QString &coluna)
{
    QAbstractItemModel *m = v->model();
    QStringList cabecalhos;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString h = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (h == coluna)
            return c;
        cabecalhos << h;
    }
    throw Falha{QStringLiteral("%1 has no column %2 (%3)").arg(v->objectName(), coluna, cabecalhos.join(QLatin1Char('|')))};
}

} // namespace

void celula(QWidget &pai, const QString &grade, int linha, const QString &coluna, const QVariant &valor)
{
    auto *v = filho<QAbstractItemView>(pai, grade);
    const QModelIndex i = v->model()->index(linha, colunaDe(v, coluna));
    // Writing through the model skips the check a view makes before it opens an editor, so the
    // flag is tested here.
    if (!(v->model()->flags(i) & Qt::ItemIsEditable))
        throw Falha{QStringLiteral("%1: %2 is read-only").arg(grade, coluna)};
    v->setCurrentIndex(i);
    if (!v->model()->setData(i, valor, Qt::EditRole))
        throw Falha{QStringLiteral("%1: %2 refused %3").arg(grade, coluna, valor.toString())};
}

void escolhe(QWidget &pai, const QString &grade, int linha, const QString &coluna, const QString &opcao)
{
    auto *v = filho<QAbstractItemView>(pai, grade);
    const QModelIndex i = v->model()->index(linha, colunaDe(v, coluna));
    v->setCurrentIndex(i);
    v->edit(i);
    // indexWidget gives the editor that edit() has just opened; it is no combo when the cell edits
    // another way or not at all.
    auto *combo = qobject_cast<QComboBox *>(v->indexWidget(i));
    if (!combo)
        throw Falha{QStringLiteral("%1: %2 has no list to pick from").arg(grade, coluna)};
    const int n = combo->findText(opcao);
    if (n < 0)
        throw Falha{QStringLiteral("%1: %2 does not offer %3").arg(grade, coluna, opcao)};
    combo->setCurrentIndex(n);
    QTest::keyClick(combo, Qt::Key_Return);
    // The delegate may queue its commit after Enter; running the events lets the choice reach the
    // model before returning.
    QApplication::processEvents();
}

void escolheCombo(QWidget &pai, const QString &nome, const QString &opcao)
{
    auto *combo = filho<QComboBox>(pai, nome);
    if (!combo->isEnabled())
        throw Falha{QStringLiteral("%1 is disabled").arg(nome)};
    const int n = combo->findText(opcao);
    if (n < 0)
        throw Falha{QStringLiteral("%1 does not offer %2").arg(nome, opcao)};
    combo->setCurrentIndex(n);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is sent
    // by hand.
    emit combo->activated(n);
}

void imprimeEmPdf(QWidget &dialogo, const QString &arquivo)
{
    auto *impressoras = filho<QComboBox>(dialogo, QStringLiteral("printers"));
    int pdf = -1;
    for (int i = 0; i < impressoras->count(); ++i)
        if (impressoras->itemText(i).contains(QLatin1String("PDF")))
            pdf = i;
    if (pdf < 0)
        throw Falha{QStringLiteral("the print dialog offers no PDF file")};
    impressoras->setCurrentIndex(pdf);
    emit impressoras->activated(pdf);
    // The file name follows the printer choice, so whatever that choice puts in the field is
    // overwritten. setText does not emit editingFinished, hence the explicit signal.
    auto *nome = filho<QLineEdit>(dialogo, QStringLiteral("filename"));
    nome->setText(arquivo);
    emit nome->editingFinished();
    auto *d = qobject_cast<QDialog *>(&dialogo);
    if (!d)
        throw Falha{QStringLiteral("%1 is not a dialog").arg(dialogo.objectName())};
    d->accept();
}

QString textoCelula(QWidget &pai, const QString &grade, int linha, const QString &coluna)
{
    auto *v = filho<QAbstractItemView>(pai, grade);
    // An invalid index yields an empty text, so a row the model does not have reads as "", while
    // an unknown column throws.
    return v->model()->index(linha, colunaDe(v, coluna)).data(Qt::DisplayRole).toString();
}

void abreAba(QWidget &pai, const QString &pagina)
{
    auto *p = filho<QWidget>(pai, pagina);
    // indexOf is -1 for a widget that is not itself a page of that tab widget, so with nested tabs
    // the one that directly holds it is switched.
    for (QTabWidget *abas : pai.findChildren<QTabWidget *>())
        if (abas->indexOf(p) >= 0) {
            abas->setCurrentWidget(p);
            QApplication::processEvents();
            return;
        }
    throw Falha{QStringLiteral("no tab holds %1").arg(pagina)};
}

QString retrato(QWidget &janela, const QString &nome)
{
    const QString pasta = QDir::tempPath() + QStringLiteral("/road_pngs");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
    janela.grab().save(arquivo);
    return arquivo;
}

QWidget *janelaAberta(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

} // namespace roadtest
