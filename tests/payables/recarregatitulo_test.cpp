// Reloading the title row after the database changed it: the editor shows
// the stored values, forgets its own pending change and writes nothing.
#include "titulofixture.h"

#include "scriptedmodalrunner.h"

#include <QDateEdit>

#include <gtest/gtest.h>

using platform::db::Query;

namespace {

// The test plays two parties at once: the buyer working in the open editor, and a second
// connection that changes the same row behind the editor's back.
class RecarregaTitulo : public TituloTest<RecarregaTitulo> {
public:
    static constexpr const char *DatabaseName = "payables_recarrega_titulo";

protected:
    QString linha()
    {
        // The whole row becomes one JSON text, so a change in any column shows when two readings
        // are compared.
        return guardado(QStringLiteral("SELECT row_to_json(t)::text FROM xarvo_fin.titulo_pagar t"
                                       " WHERE sequencial_titulo_pagar = 4001"))
            .toString();
    }
};

TEST_F(RecarregaTitulo, MostraOGuardadoDescartaAPendenciaENaoGravaNada)
{
    entra("comprador");
    lista->carregaTitulo(4001);
    ASSERT_EQ(titulos().recordCount(), 1);
    QString depois;
    uitest::ScriptedModalRunner janela;
    // The step is queued here and runs once B_AlteraClick below has opened the editor; allRun()
    // then confirms that it ran.
    janela.then([&](QDialog &) {
        // A change of the editor's own, pending.
        titulos().fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("Não gravar"));
        // The database moves the due date, as an occurrence does.
        {
            auto s = platform::db::Session::open(s_db->dsn());
            s->exec(QStringLiteral("UPDATE xarvo_fin.titulo_pagar SET data_vencimento = current_date + 33"
                                   " WHERE sequencial_titulo_pagar = 4001"));
        }
        // Read after the outside update, so the later comparisons measure just what the reload and
        // the closing write.
        const QString guardadoAntes = linha();
        editor().RecarregaTitulo();
        // The record stays in Edit after the reload, but the typed text no longer counts as a
        // pending update.
        EXPECT_EQ(titulos().state(), Query::State::Edit);
        EXPECT_FALSE(titulos().updatesPending());
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate(),
                  QDate::currentDate().addDays(33));
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("OBSERVACAO")).asString(),
                  QStringLiteral("Material de escritório"));
        EXPECT_FALSE(editor().DBDateEdit3->isEnabled());
        EXPECT_FALSE(m_session->inTransaction());
        EXPECT_EQ(linha(), guardadoAntes);
        depois = guardadoAntes;
        // The query is still in Edit here, so the edit is cancelled before the window closes.
        titulos().cancel();
        editor().close();
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(janela.allRun());
    EXPECT_EQ(linha(), depois);
    EXPECT_EQ(guardado(QStringLiteral("SELECT observacao FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4001"))
                  .toString(),
              QStringLiteral("Material de escritório"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
