#pragma once

// A suite's own order and slaughter lots, and a snapshot of what a lot holds,
// for the weighing suites.
#include "testdatabase.h"

#include "platform/db/session.h"

#include <QString>

#include <string>

namespace weighingtest {

constexpr int Ordem = 990001;
constexpr int OrdemVivo = 990002;

// Order 990001 (carcass weight) and 990002 (live weight), both of company 1
// slaughtered yesterday, with one item of species 1 (40 heads, 16 @, 300.00
// per arroba); lots 990101 and 990102 of the first, 990201 of the second,
// none weighed or started.
inline void criaOrdens(const xarvo::test::TestDatabase &db)
{
    db.exec("SET ROLE xarvo;"
            "INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, situacao,"
            " data_abate, data_compra, id_entidade_proprietario, cabeca, negociacao_mercado_futuro, peso_morto)"
            " VALUES (990001, 1, 1, 'AP', current_date - 1, current_date - 10, 101, 40, 0, 1),"
            "        (990002, 1, 1, 'AP', current_date - 1, current_date - 10, 101, 40, 0, 0);"
            "INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
            " id_especie_gado, quantidade, peso_medio, valor_arroba)"
            " VALUES (9900011, 990001, 1, 40, 16, 300), (9900021, 990002, 1, 40, 16, 300);"
            "INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data,"
            " data_abate) VALUES (990101, 990001, 11, 1, current_date - 1, current_date - 1),"
            "                    (990102, 990001, 12, 2, current_date - 1, current_date - 1),"
            "                    (990201, 990002, 21, 1, current_date - 1, current_date - 1);"
            "RESET ROLE;");
}

// Sets a lot's billing situation ('A' active, 'C' cancelled) under whichever
// name the lot table gives it.
inline std::string situacaoLote(int lote, const char *situacao)
{
    return "DO $$ BEGIN IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = 'xarvo_pec'"
           " AND table_name = 'lote_abate' AND column_name = 'situacao_lote_abate') THEN"
           " UPDATE xarvo_pec.lote_abate SET situacao_lote_abate = '" + std::string(situacao) + "' WHERE id_lote_abate = "
        + std::to_string(lote) + "; ELSE UPDATE xarvo_pec.lote_abate SET situacao = '" + situacao
        + "' WHERE id_lote_abate = " + std::to_string(lote) + "; END IF; END $$;";
}

// Everything a lot holds that the weighing steps may change: the lot row,
// its weighings, their slaughter records and its prices, as text.
inline QString retrato(platform::db::Session &db, int lote)
{
    return db
        .scalar(QStringLiteral(
                    "SELECT (SELECT ROW(l.*)::text FROM xarvo_pec.lote_abate l WHERE l.id_lote_abate = $1)"
                    " || ' | ' || COALESCE((SELECT string_agg(ROW(w.*)::text, ';' ORDER BY w.id_carcaca_pesagem)"
                    "   FROM xarvo_pec.carcaca_pesagem w WHERE w.id_lote_abate = $1), '')"
                    " || ' | ' || COALESCE((SELECT string_agg(ROW(r.*)::text, ';' ORDER BY r.id_registro_abate)"
                    "   FROM xarvo_pec.registro_abate r WHERE r.id_lote_abate = $1), '')"
                    " || ' | ' || COALESCE((SELECT string_agg(ROW(p.*)::text, ';' ORDER BY p.id_lote_abate_preco)"
                    "   FROM xarvo_pec.lote_abate_preco p WHERE p.id_lote_abate = $1), '')"),
                {lote})
        .toString();
}

} // namespace weighingtest
