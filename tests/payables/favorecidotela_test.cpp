// The payee of a title and the header's contract and enrolment look-ups:
// what each fills, what each refuses, and that nothing is written by them.
#include "titulofixture.h"

#include "favorecido.h"

#include "framework/globalforms.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using platform::db::Query;

namespace {

// Runs the exit and search handlers of the payee, contract and enrolment fields in the open edit
// window. campo reads the title record rather than the widgets, and sai tells whether an exit was
// accepted. retrato is taken before and after, to show that the handlers change the open record
// and leave the table alone.
class FavorecidoTela : public TituloTest<FavorecidoTela> {
public:
    static constexpr const char *DatabaseName = "payables_favorecidotela";

protected:
    // Opens title chave in the edit window and runs passo there. The retrato comparisons depend on
    // the cancel: it throws away the codes and contracts that a test has put into the record.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &passo)
    {
        lista->carregaTitulo(chave);
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            passo(editor());
            if (titulos().state() != Query::State::Browse)
                titulos().cancel();
            editor().close();
        });
        lista->B_AlteraClick();
        EXPECT_TRUE(janela.allRun());
    }
    QString campo(const char *nome) { return titulos().fieldByName(QLatin1String(nome)).asString(); }
    // Runs an exit as leaving the field does: a refusal is caught, shown and reported.
    static bool sai(const std::function<void()> &saida) { return platform::ui::guarded(saida); }
    // Joins the columns these look-ups fill, for all titles, into one string. Sorting by key makes
    // equal data give equal text. concat_ws leaves out nulls, where joining with || would turn the
    // whole entry of a title null.
    QString retrato()
    {
        return guardado(QStringLiteral("SELECT string_agg(concat_ws('/', sequencial_titulo_pagar, codigo_favorecido,"
                                       " id_conta_corrente_entidade, id_contrato, documento), ',' ORDER BY sequencial_titulo_pagar)"
                                       "  FROM xarvo_fin.titulo_pagar t"))
            .toString();
    }
};

TEST_F(FavorecidoTela, the_payee_fills_its_account_or_is_refused_and_cleared)
{
    entra("aprovador");
    const QString antes = retrato();
    abre(4003, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.tbFavorecido);
        // QLineEdit sends no textEdited signal for setText, so the data link is told to commit, as
        // it would after typing. The code is then in the record before the exit handler runs.
        auto digita = [&](const QString &codigo) {
            e.edtFavorecido->setText(codigo);
            platform::ui::DataLink::of(e.edtFavorecido)->commit();
        };
        // José Aparecido receives through his account at Agropecuária Santa Fé.
        digita(QStringLiteral("101"));
        EXPECT_TRUE(sai([&] { e.edtFavorecidoExit(); }));
        EXPECT_EQ(campo("RAZAO_FAVORECIDO"), QStringLiteral("José Aparecido da Silva"));
        EXPECT_EQ(campo("BANCO_FAV"), QStringLiteral("1-Banco do Brasil"));
        EXPECT_EQ(campo("CODIGO_AGENCIA_FAV"), QStringLiteral("1234-5"));
        EXPECT_EQ(campo("CONTA_CORRENTE_FAV"), QStringLiteral("45678-9"));
        // The account and its check digit are separate fields here; joined they give the 45678-9
        // above without its dash.
        EXPECT_EQ(campo("CONTA_FAVORECIDO_CCE") + campo("DIGITO_CONTA_FAVORECIDO_CCE"), QStringLiteral("456789"));
        EXPECT_EQ(campo("ID_CONTA_CORRENTE_ENTIDADE"), QStringLiteral("1"));
        EXPECT_EQ(e.lblCNPJ->text(), QStringLiteral("CPF"));
        EXPECT_EQ(e.DBEdtCGCFavorecido->text(), QStringLiteral("526.018.159-06"));
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
        EXPECT_TRUE(e.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/favorecido.png")));

        // Clearing the code keeps the texts.
        digita(QStringLiteral("0"));
        EXPECT_TRUE(sai([&] { e.edtFavorecidoExit(); }));
        EXPECT_EQ(campo("RAZAO_FAVORECIDO"), QStringLiteral("José Aparecido da Silva"));

        // A supplier without an account at the title supplier's entity.
        {
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrOk);
            digita(QStringLiteral("102"));
            EXPECT_FALSE(sai([&] { e.edtFavorecidoExit(); }));
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"));
        }
        // The texts of payee 101 were still there after the code was cleared, so finding them
        // empty now shows that the refusal removed them.
        for (const char *c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            EXPECT_TRUE(campo(c).isEmpty()) << c;

        // The search offers the supplier's payees and runs the exit.
        framework::TF_PesquisaGlobal5 busca;
        // The search button works with this global form. The pointer goes back to null after the
        // click because busca is destroyed at the end of this step.
        framework::F_PesquisaGlobal5 = &busca;
        uitest::ScriptedModalRunner pesquisa;
        pesquisa.then([&](QDialog &) {
            ASSERT_EQ(busca.Query->recordCount(), 1);
            busca.B_OK->click();
        });
        e.btnFavorecido->click();
        framework::F_PesquisaGlobal5 = nullptr;
        // The refusal had emptied the name, so its return shows that the exit ran after the pick.
        EXPECT_EQ(campo("CODIGO_FAVORECIDO"), QStringLiteral("101"));
        EXPECT_EQ(campo("RAZAO_FAVORECIDO"), QStringLiteral("José Aparecido da Silva"));

        // No supplier, no search.
        titulos().fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(QVariant());
        // The supplier is emptied just in the open record. F_PesquisaGlobal5 is null by now, so
        // the click has to end at the message, before a search form is needed.
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        e.btnFavorecido->click();
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Informe o Fornecedor!"));
    });
    EXPECT_EQ(retrato(), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FavorecidoTela, a_contract_title_takes_contracts_of_its_supplier_or_of_none)
{
    {
        auto s = platform::db::Session::open(s_db->dsn());
        s->exec(QStringLiteral("INSERT INTO xarvo_fin.contrato (id_contrato, id_tipo_contrato, codigo_fornecedor, numero_contrato)"
                               " VALUES (4, 1, 105, 'CT-PANTANAL')"));
    }
    entra("aprovador");
    const QString antes = retrato();
    struct Caso {
        int titulo;
        int contrato;
        bool aceito;
    };
    // Contract 4 is refused for title 4003 and accepted for 4001, so the answer depends on the
    // title as well as on the contract.
    const Caso casos[] = {
        {4003, 1, true},   // its supplier's
        {4003, 3, true},   // of no supplier
        {4003, 4, false},  // another supplier's
        {4003, 2, false},  // a kind that carries no titles
        {4001, 4, true},   // not a contract title: no check
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.titulo) + "/" + std::to_string(c.contrato));
        abre(c.titulo, [&](TF_Titulo_Pagar_Detalhe &e) {
            // The record has to be in edit state before a field is set. The number then goes into
            // both the field and the widget, so the exit sees the same contract whichever of them
            // it reads.
            if (titulos().state() == Query::State::Browse)
                titulos().edit();
            titulos().fieldByName(QStringLiteral("ID_CONTRATO")).setValue(c.contrato);
            e.DBEdit18->setText(QString::number(c.contrato));
            uitest::ScriptedMessages caixas;
            if (!c.aceito)
                caixas.answer(platform::ui::mrOk);
            EXPECT_EQ(sai([&] { e.DBEdit18Exit(); }), c.aceito);
            if (!c.aceito) {
                ASSERT_EQ(caixas.shown().size(), 1u);
                EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Este contrato não pertence a este fornecedor !"));
            }
        });
    }
    EXPECT_EQ(retrato(), antes);

    // The searches: the supplier's contracts and those of none; the company's enrolments.
    framework::TF_PesquisaGlobal5 busca;
    framework::F_PesquisaGlobal5 = &busca;
    abre(4003, [&](TF_Titulo_Pagar_Detalhe &e) {
        uitest::ScriptedModalRunner pesquisa;
        pesquisa.then([&](QDialog &) {
            QStringList contratos;
            for (busca.Query->first(); !busca.Query->eof(); busca.Query->next())
                contratos << busca.Query->fieldByName(QStringLiteral("Contrato")).asString();
            // Contracts 2 and 4 are missing, the same two that the exit refuses for this title.
            EXPECT_EQ(contratos, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
            // The loop left the cursor past the last row; locate also moves it to contract 3, the
            // row that B_OK takes.
            ASSERT_TRUE(busca.Query->locate(QStringLiteral("Contrato"), 3));
            EXPECT_EQ(busca.Query->fieldByName(QStringLiteral("Fornecedor")).asString(), QStringLiteral("105"));
            busca.B_OK->click();
        });
        e.B_Contrato->click();
        EXPECT_EQ(campo("ID_CONTRATO"), QStringLiteral("3"));
    });
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        uitest::ScriptedModalRunner matricula;
        matricula.then([&](QDialog &) {
            ASSERT_EQ(busca.Query->recordCount(), 2);
            ASSERT_TRUE(busca.Query->locate(QStringLiteral("Matricula"), 20250102));
            busca.B_OK->click();
        });
        e.b_Matricula->click();
        EXPECT_EQ(campo("DOCUMENTO"), QStringLiteral("20250102"));
    });
    framework::F_PesquisaGlobal5 = nullptr;
    // This comparison covers the picks made through the searches, contract 3 and document
    // 20250102, which the cancel in abre has dropped.
    EXPECT_EQ(retrato(), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
