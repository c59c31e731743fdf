// The column-to-JSON key maps: their sizes and order as the APIs list their
// fields, and the look-ups the senders make.

#include "dedadosparajson.h"

#include <gtest/gtest.h>

using namespace integrations;

namespace {

TEST(KeyMaps, hold_every_field_of_their_documents)
{
    // The sizes are pinned so that an entry added or lost by accident shows up here; a deliberate
    // change to a map needs its number changed too.
    const std::pair<const MapaJSON *, int> maps[] = {
        {&MapaTitulo(), 58}, {&MapaTipoImpressao(), 1}, {&MapaCedente(), 11}, {&MapaConta(), 10},
        {&MapaConvenio(), 15}, {&MapaEscalaAbate(), 36}, {&MapaNotaProdutor(), 3}, {&MapaCarcaca(), 23},
        {&MapaPesagem(), 5}, {&MapaPesagemSemLote(), 4}, {&MapaCarcacaLote(), 4}, {&MapaFornecedorLote(), 8},
        {&MapaLadoCarcaca(), 4}};
    for (const auto &[map, size] : maps)
        EXPECT_EQ(map->count(), size);
}

TEST(KeyMaps, a_column_is_found_with_its_key_and_type)
{
    // The same column can have another key in another map: DATA_ABATE is dt_abate here and
    // in_dt_abate in the weighing map, so a look-up must go to the map of its own document.
    const TDeDadosParaJSON *escala = MapaEscalaAbate().find("DATA_ABATE");
    ASSERT_TRUE(escala);
    EXPECT_EQ(escala->NomeColunaAPI(), "dt_abate");
    EXPECT_EQ(escala->TipoDoCampoJSON(), TJSONTipoCampo::tpDate);
    EXPECT_EQ(MapaPesagem().find("DATA_ABATE")->NomeColunaAPI(), "in_dt_abate");
    EXPECT_EQ(MapaTitulo().find("VALOR")->TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);
    EXPECT_EQ(MapaCarcaca().find("peso")->TipoDoCampoJSON(), TJSONTipoCampo::tpNumeric);
    EXPECT_EQ(MapaConvenio().find("Conta")->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
    // An entry may carry a type and no key, so finding a column does not guarantee a key to write.
    EXPECT_TRUE(MapaConvenio().find("Conta")->NomeColunaAPI().isEmpty());
    // An unknown column gives a null pointer, which callers must test before reading the entry.
    EXPECT_EQ(MapaTitulo().find("NAO_EXISTE"), nullptr);
}

TEST(KeyMaps, blank_and_empty_columns_keep_their_places)
{
    const MapaJSON &escala = MapaEscalaAbate();
    // Column texts need not be unique: five entries share a single space, so find() reaches just
    // the first and the others are reached by position through at().
    int blanks = 0;
    for (int i = 0; i < escala.count(); ++i)
        blanks += escala.at(i).texto == " " ? 1 : 0;
    EXPECT_EQ(blanks, 5);
    EXPECT_EQ(escala.find(" ")->NomeColunaAPI(), "faz_num_lar_lau");   // the first of them
    EXPECT_EQ(escala.at(escala.count() - 1).dados.NomeColunaAPI(), "id_monitoramento");
    EXPECT_EQ(MapaTitulo().find("")->NomeColunaAPI(), "TituloCodDesconto");
    // Positions count from 0, so 57 is the last of the 58 entries.
    EXPECT_EQ(MapaTitulo().at(57).dados.NomeColunaAPI(), "TituloTipoCobranca");
    // the first four weighing entries make the map without lot
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MapaPesagemSemLote().at(i).dados.NomeColunaAPI(), MapaPesagem().at(i).dados.NomeColunaAPI());
}

} // namespace
