// Every tab of the title editor on demo titles, as the user sees it: each
// caption, button text and group title is shown whole, and the grids that
// the demo fills show their rows. Each tab is also kept as a picture.
#include "U_GerarParcelasContasPagar.h"
#include "dbtext.h"
#include "titulofixture.h"

#include "platform/ui/querygrid.h"

#include "scriptedmodalrunner.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using platform::db::Query;

namespace {

// Walks the tabs of titles opened in the modal editor and measures each visible text against the
// widget that shows it. percorre gathers the clipped texts in a map owned by the caller, so one
// test can walk several titles and report every clip in a single failure.
class AbasTela : public TituloTest<AbasTela> {
public:
    static constexpr const char *DatabaseName = "payables_abastela";

protected:
    // Texts of the visible widgets of `aba` that do not fit their widget.
    static QStringList cortados(QWidget *aba)
    {
        QStringList r;
        // isVisibleTo(aba) asks whether the widget would show if the tab did, so widgets hidden on
        // purpose are left out. Widgets without width are left out too.
        auto visivel = [&](QWidget *w) { return w->isVisibleTo(aba) && w->width() > 0; };
        for (auto *l : aba->findChildren<QLabel *>()) {
            // A wrapped label spreads over several lines, rich text holds markup that would be
            // measured as letters, and a picture label draws no text. A single-line width says
            // nothing about any of them.
            if (!visivel(l) || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText
                || !l->pixmap().isNull())
                continue;
            // The ampersand marks the keyboard mnemonic and is not drawn, so it must not count:
            // "&Exclui" is measured as "Exclui".
            const QString texto = QString(l->text()).remove(QLatin1Char('&'));
            const int largura = QFontMetrics(l->font()).horizontalAdvance(texto);
            // contentsRect leaves out the label's margins, so this is the room the text really
            // has. An entry gives the needed width, then the available one, as in 60>52.
            if (largura > l->contentsRect().width())
                r << QStringLiteral("%1 \"%2\" %3>%4").arg(l->objectName(), texto).arg(largura).arg(l->contentsRect().width());
        }
        for (auto *b : aba->findChildren<QAbstractButton *>()) {
            if (!visivel(b) || b->text().isEmpty())
                continue;
            const QString texto = QString(b->text()).remove(QLatin1Char('&')).trimmed();
            const int largura = QFontMetrics(b->font()).horizontalAdvance(texto);
            if (largura > b->width())
                r << QStringLiteral("%1 \"%2\" %3>%4").arg(b->objectName(), texto).arg(largura).arg(b->width());
        }
        // Grid captions: each column at least as wide as its caption.
        for (auto *h : aba->findChildren<QHeaderView *>()) {
            // A table has a vertical header among its children as well, and only the horizontal
            // one carries the captions. The model is checked because headerData is asked of it
            // below.
            if (!visivel(h) || h->orientation() != Qt::Horizontal || !h->model())
                continue;
            const QFontMetrics medida(h->font());
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c))
                    continue;
                const QString texto = h->model()->headerData(c, Qt::Horizontal).toString();
                // Eight pixels are added as room around the caption: a text 50 wide needs a column
                // of 58, and one of 57 is reported.
                const int largura = medida.horizontalAdvance(texto) + 8;
                if (largura > h->sectionSize(c))
                    r << QStringLiteral("%1 column \"%2\" %3>%4")
                             .arg(h->parentWidget()->objectName(), texto)
                             .arg(largura)
                             .arg(h->sectionSize(c));
            }
        }
        for (auto *g : aba->findChildren<QGroupBox *>()) {
            if (!visivel(g) || g->title().isEmpty())
                continue;
            const int largura = QFontMetrics(g->font()).horizontalAdvance(g->title());
            if (largura > g->width())
                r << QStringLiteral("%1 \"%2\" %3>%4").arg(g->objectName(), g->title()).arg(largura).arg(g->width());
        }
        return r;
    }

    // Opens the title, shows each visible tab in turn, keeps its picture and
    // its clipped texts, then hands the editor to `depois`.
    void percorre(int chave, const char *usuario, QMap<QString, QStringList> &cortes,
                  const std::function<void(TF_Titulo_Pagar_Detalhe &)> &depois = {})
    {
        entra(usuario);
        lista->carregaTitulo(chave);
        // A fatal assertion in a helper leaves only the helper, so after a title that does not
        // load the test goes on to the next one. The key in the message tells which title it was.
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        const QString pasta = QDir::tempPath() + QStringLiteral("/payables/abas");
        QDir().mkpath(pasta);
        uitest::ScriptedModalRunner janela;
        // The step is only registered here and runs while B_AlteraClick below holds the editor
        // open. It may capture locals by reference because they outlive that call.
        janela.then([&](QDialog &) {
            TF_Titulo_Pagar_Detalhe &e = editor();
            QTabWidget *abas = e.PageControl1;
            for (int i = 0; i < abas->count(); ++i) {
                if (!abas->isTabVisible(i))
                    continue;
                abas->setCurrentIndex(i);
                // Lets the pending layout and paint events of the newly chosen tab run. Without it
                // the picture and the widths could still be those from before the tab was laid
                // out.
                QApplication::processEvents();
                const QString nome = abas->widget(i)->objectName();
                EXPECT_TRUE(e.grab().toImage().save(pasta + QStringLiteral("/%1_%2.png").arg(chave).arg(nome)));
                const QStringList c = cortados(abas->widget(i));
                // Only a tab with clipped texts gets an entry, so an empty map means that nothing
                // was cut. The key starts with the title's number, which keeps the same tab of two
                // titles from overwriting each other.
                if (!c.isEmpty())
                    cortes[QStringLiteral("%1 %2 (%3)").arg(chave).arg(nome, abas->tabText(i))] = c;
            }
            // An empty std::function tests as false, so callers may leave the argument out. The
            // callback comes after the measuring and is free to change the current tab.
            if (depois)
                depois(e);
            // A title still being edited or inserted is cancelled first, so the editor does not
            // close over pending changes.
            if (titulos().state() != Query::State::Browse)
                titulos().cancel();
            e.close();
        });
        lista->B_AlteraClick();
        // Without this check an editor that never opened would measure nothing and the test would
        // pass.
        EXPECT_TRUE(janela.allRun());
        // Called by hand so that the next walk can log in afresh with entra. The test framework
        // calls it once more when the test ends, so TearDown has to bear being run twice in a row.
        TearDown();
    }
};

// The steps copy what they need into locals while the editor is open, and the checks follow once
// all three walks are over. A failed check therefore never leaves an editor open.
TEST_F(AbasTela, every_tab_of_the_demo_titles_shows_its_texts_whole)
{
    QMap<QString, QStringList> cortes;
    int linhasCusto = 0, linhasOcorrencia = 0, linhasBaixa = 0;
    QString carteira, carteiraTitulo;
    // Both flags start at the opposite of what is expected, so a step that never ran fails the
    // checks.
    bool carteiraVisivel = false, tabelaVisivel = true;
    QString terceiraColuna;
    QStringList eventos;
    QList<QRect> contrato;
    // 4003: cost lines and occurrences; 4013: the payment history; 4007: an advance with its note.
    percorre(4003, "aprovador", cortes, [&](TF_Titulo_Pagar_Detalhe &e) {
        linhasCusto = e.Q_Custo_Titulo_Pagar().recordCount();
        terceiraColuna = e.DBGridCusto->model()->headerData(2, Qt::Horizontal).toString();
        tabelaVisivel = e.Panel12->isVisibleTo(&e);
        // The contract line of the header: each label apart from the field before and after it.
        contrato = {e.Label40->geometry(), e.DBEdit18->geometry(),
                    e.Label32->geometry().adjusted(e.Label32->contentsMargins().left(), 0, 0, 0), e.B_Contrato->geometry(),
                    e.DBEdit2->geometry()};
        Query &aprovacao = e.Q_HistoricoAprovacao();
        // This moves the query's own cursor and leaves it past the last row. The events are kept
        // in the order the query gives them, which is what the comparison below tests.
        for (aprovacao.first(); !aprovacao.eof(); aprovacao.next())
            eventos << aprovacao.fieldByName(QStringLiteral("EVENTO")).asString();
        linhasOcorrencia = e.Q_HistoricoOcorrencia().recordCount();
        // The modality tab shows the wallet value the list's opening keeps.
        e.PageControl1->setCurrentWidget(e.TabSheet4);
        // A tab widget hides the pages that are not current, so the page has to be chosen before
        // this question can be answered with true.
        carteiraVisivel = e.DBTextCarteira->isVisibleTo(&e);
        carteira = e.DBTextCarteira->text();
        carteiraTitulo = titulos().fieldByName(QStringLiteral("VALOR_CARTEIRA")).displayText();
    });
    percorre(4013, "aprovador", cortes, [&](TF_Titulo_Pagar_Detalhe &e) { linhasBaixa = e.Q_Baixa().recordCount(); });
    percorre(4007, "comprador", cortes);
    QStringList todos;
    for (auto it = cortes.cbegin(); it != cortes.cend(); ++it)
        todos << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral("; "));
    EXPECT_TRUE(todos.isEmpty()) << todos.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(linhasCusto, 0);
    EXPECT_GT(linhasOcorrencia, 0);
    EXPECT_GT(linhasBaixa, 0);
    EXPECT_TRUE(carteiraVisivel);
    // The commitment chart: the cost grid's third column is the commitment; no apportionment-table panel.
    EXPECT_EQ(terceiraColuna, QStringLiteral("Empenho"));
    EXPECT_FALSE(tabelaVisivel);
    // Guards the indexing below: if the step did not run, the list is empty.
    ASSERT_EQ(contrato.size(), 5);
    // QRect::right() is the last pixel inside the rectangle, so the 4 leaves at least three free
    // pixels: a label ending at 99 lets the edit start at 103. Geometry is relative to the parent,
    // so widgets compared here must share one.
    EXPECT_GE(contrato[1].left(), contrato[0].right() + 4) << "the contract edit keeps apart from its label";
    // The left edge of this label was moved in by its margin when it was stored, so the gap is
    // measured from where the text may begin.
    EXPECT_GE(contrato[2].left(), contrato[3].right() + 8) << "\"Nota Entrada\" keeps apart from the contract button";
    // The creation heads the approval history, then its rows in their order (the demo title was created
    // after its approvals were dated).
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("Criação"), QStringLiteral("Visto"), QStringLiteral("Aprovação")}));
    // Two empty texts would also be equal, so the comparison below means something only with this
    // check.
    EXPECT_FALSE(carteira.isEmpty());
    EXPECT_EQ(carteira, carteiraTitulo);
}

// Each key is an action on the widget that has the focus. The test finds it, checks its scope and
// menu caption, then triggers it with the button enabled and disabled and counts the clicks.
TEST_F(AbasTela, the_keys_of_the_tabs_click_their_buttons_while_enabled)
{
    entra("aprovador");
    lista->carregaTitulo(4013);
    ASSERT_EQ(titulos().recordCount(), 1);
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        TF_Titulo_Pagar_Detalhe &e = editor();
        struct Caso {
            const char *nome;
            QWidget *onde;
            QKeySequence tecla;
            QToolButton *botao;
            const char *menu;  // the context-menu item's caption, when it is one
        };
        auto &parcelas = e.F_GerarParcelasContasPagar();
        const Caso casos[] = {
            {"F3 in the apportionment table", e.Edit2, QKeySequence(Qt::Key_F3), e.SpeedButton4, nullptr},
            {"F3 in the instalments' local company", parcelas.EditEmpresaLocal, QKeySequence(Qt::Key_F3), parcelas.B_Local,
             nullptr},
            {"Ctrl+P in the payment history", e.DBGridBaixa, QKeySequence(Qt::CTRL | Qt::Key_P), e.b_imprimir, "Imprime"},
            {"Insert in the attachments", e.cxGridAnexos, QKeySequence(Qt::Key_Insert), e.B_AdicionaAnexos, "&Adiciona"},
            {"Alt+Enter in the attachments", e.cxGridAnexos, QKeySequence(Qt::ALT | Qt::Key_Return), e.B_ModificaAnexos,
             "&Modifica"},
            {"Ctrl+Del in the attachments", e.cxGridAnexos, QKeySequence(Qt::CTRL | Qt::Key_Delete), e.B_ExcluiAnexos,
             "&Exclui"},
        };
        for (const auto &c : casos) {
            // The search covers only the widget's own actions, so a shortcut placed on the window
            // or on the button would not be found.
            QAction *acao = nullptr;
            for (QAction *a : c.onde->actions())
                if (a->shortcut() == c.tecla)
                    acao = a;
            ASSERT_NE(acao, nullptr) << c.nome;
            // A widget shortcut works only while that very widget has the focus. This lets F3
            // stand for two different buttons, one for each edit in the table above.
            EXPECT_EQ(acao->shortcutContext(), Qt::WidgetShortcut) << c.nome;
            if (c.menu) {
                EXPECT_EQ(acao->text(), QString::fromUtf8(c.menu)) << c.nome;
                // With this policy Qt builds the context menu from the widget's actions, so the
                // key and the menu item are one and the same action.
                EXPECT_EQ(c.onde->contextMenuPolicy(), Qt::ActionsContextMenu) << c.nome;
            }
            // Only the key's effect is counted: the button's own handlers are let go.
            QObject::disconnect(c.botao, &QAbstractButton::clicked, nullptr, nullptr);
            int cliques = 0;
            // Connected after the disconnect above, which would otherwise remove this counter as
            // well.
            QObject::connect(c.botao, &QAbstractButton::clicked, [&cliques] { ++cliques; });
            c.botao->setEnabled(true);
            acao->trigger();
            EXPECT_EQ(cliques, 1) << c.nome;
            c.botao->setEnabled(false);
            acao->trigger();
            // The count stays at 1 because the second trigger met a disabled button.
            EXPECT_EQ(cliques, 1) << c.nome;
        }
        if (titulos().state() != Query::State::Browse)
            titulos().cancel();
        e.close();
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(janela.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
