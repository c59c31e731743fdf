#include "dedadosparajson.h"

#include <initializer_list>

namespace integrations {

namespace {

using T = TJSONTipoCampo;
constexpr T S = T::tpString;
constexpr T N = T::tpNumeric;
constexpr T I = T::tpInteger;
constexpr T B = T::tpBoolean;
constexpr T D = T::tpDate;
constexpr T M = T::tpMoney;

struct Linha {
    const char *coluna;   // " " for a blank column, "" for none
    const char *chave;
    T tipo;
};

// Items whose text is the column name.
MapaJSON porColuna(std::initializer_list<Linha> linhas)
{
    MapaJSON mapa;
    for (const Linha &l : linhas)
        mapa.add(QString::fromUtf8(l.coluna), TDeDadosParaJSON(QString::fromUtf8(l.coluna), QString::fromUtf8(l.chave), l.tipo));
    return mapa;
}

// Items whose text is the API field name; the entry keeps neither column nor key.
MapaJSON porCampoApi(std::initializer_list<std::pair<const char *, T>> campos)
{
    MapaJSON mapa;
    for (const auto &[campo, tipo] : campos)
        mapa.add(QString::fromUtf8(campo), TDeDadosParaJSON({}, {}, tipo));
    return mapa;
}

} // namespace

int MapaJSON::IndexOf(const QString &texto) const
{
    for (size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].texto == texto)
            return int(i);
    return -1;
}

const TDeDadosParaJSON *MapaJSON::find(const QString &texto) const
{
    const int i = IndexOf(texto);
    return i < 0 ? nullptr : &m_itens[size_t(i)].dados;
}

const MapaJSON &MapaTitulo()
{
    static const MapaJSON mapa = porColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", S}, {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", S},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", S}, {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", S},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", S}, {"CNPJ_CLIENTE", "SacadoCPFCNPJ", S},
        {"EMAIL_FINANCEIRO", "SacadoEmail", S}, {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", S},
        {"BAIRRO", "SacadoEnderecoBairro", S}, {"CEP", "SacadoEnderecoCep", S}, {"CIDADE", "SacadoEnderecoCidade", S},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", S}, {"ENDERECO", "SacadoEnderecoLogradouro", S},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", S}, {"UF", "SacadoEnderecoUf", S}, {"NOME_CLIENTE", "SacadoNome", S},
        {"SacadoTelefone", "SacadoTelefone", S}, {"SacadoCelular", "SacadoCelular", S},
        {"DATA_EMISSAO", "TituloDataEmissao", S}, {"DATA_VENCIMENTO", "TituloDataVencimento", S},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", S}, {"NUMERO_TITULO", "TituloNumeroDocumento", S},
        {"VALOR", "TituloValor", M}, {"ACEITE_COBRANCA", "TituloAceite", S}, {"TituloDocEspecie", "TituloDocEspecie", S},
        {"", "TituloCodDesconto", S}, {"DATA_DESCONTO", "TituloDataDesconto", S},
        {"DESCONTO", "TituloValorDescontoTaxa", S}, {"", "TituloCodDesconto2", S}, {"", "TituloDataDesconto2", S},
        {"", "TituloValorDescontoTaxa2", S}, {"", "TituloCodigoJuros", S}, {"", "TituloDataJuros", S},
        {"", "TituloValorJuros", S}, {"TituloCodigoMulta", "TituloCodigoMulta", S},
        {"TituloDataMulta", "TituloDataMulta", S}, {"MULTA", "TituloValorMultaTaxa", S},
        {"TituloCodProtesto", "TituloCodProtesto", S}, {"DIAS_PROTESTO", "TituloPrazoProtesto", S},
        {"", "TituloCodBaixaDevolucao", S}, {"", "TituloPrazoBaixa", S}, {"", "TituloSacadorAvalista", S},
        {"", "TituloSacadorAvalistaEndereco", S}, {"", "TituloSacadorAvalistaCidade", S},
        {"", "TituloSacadorAvalistaCEP", S}, {"", "TituloSacadorAvalistaUF", S},
        {"", "TituloInscricaoSacadorAvalista", S}, {"", "TituloEmissaoBoleto", S}, {"", "TituloCategoria", S},
        {"", "TituloPostagemBoleto", S}, {"", "TituloCodEmissaoBloqueto", S}, {"", "TituloOutrosAcrescimos", S},
        {"", "TituloInformacoesAdicionais", S}, {"", "TituloInstrucoes", S}, {"", "TituloParcela", S},
        {"", "TituloVariacaoCarteira", S}, {"", "TituloCodigoReferencia", S}, {"", "TituloTipoCobranca", S},
    });
    return mapa;
}

const MapaJSON &MapaTipoImpressao()
{
    static const MapaJSON mapa = porColuna({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", I}});
    return mapa;
}

const MapaJSON &MapaCedente()
{
    static const MapaJSON mapa = porCampoApi({
        {"CedenteRazaoSocial", S}, {"CedenteNomeFantasia", S}, {"CedenteCPFCNPJ", S}, {"CedenteEnderecoLogradouro", S},
        {"CedenteEnderecoNumero", S}, {"CedenteEnderecoComplemento", S}, {"CedenteEnderecoBairro", S},
        {"CedenteEnderecoCEP", S}, {"CedenteEnderecoCidadeIBGE", S}, {"CedenteTelefone", S}, {"CedenteEmail", S},
    });
    return mapa;
}

const MapaJSON &MapaConta()
{
    static const MapaJSON mapa = porCampoApi({
        {"ContaCodigoBanco", S}, {"ContaAgencia", S}, {"ContaAgenciaDV", S}, {"ContaNumero", S}, {"ContaNumeroDV", S},
        {"ContaTipo", S}, {"ContaCodigoBeneficiario", S}, {"ContaCodigoEmpresa", S}, {"ContaValidacaoAtiva", B},
        {"ContaImpressaoAtualizada", B},
    });
    return mapa;
}

const MapaJSON &MapaConvenio()
{
    static const MapaJSON mapa = porCampoApi({
        {"ConvenioNumero", S}, {"ConvenioDescricao", S}, {"ConvenioCarteira", S}, {"ConvenioEspecie", S},
        {"ConvenioPadraoCNAB", S}, {"ConvenioReiniciarDiariamente", B}, {"ConvenioNumeroRemessa", S},
        {"ConvenioUtilizaVan", B}, {"Conta", I}, {"ConvenioDensidaDeRemessa", I}, {"ConvenioApiId", S},
        {"ConvenioApiKey", S}, {"ConvenioApiSecret", S}, {"ConvenioEstacao", S}, {"ConvenioNossoNumeroBanco", B},
    });
    return mapa;
}

const MapaJSON &MapaEscalaAbate()
{
    static const MapaJSON mapa = porColuna({
        {"NUMERO_ORDEM_PRODUCAO", "nr_op", S}, {"DATA_ABATE", "dt_abate", D}, {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", S},
        {"PROPRIEDADE_RURAL", "faz_nome", S}, {"NUMERO_CAR", "faz_num_car", S}, {"INCRA", "faz_num_incra", S},
        {" ", "faz_num_lar_lau", S}, {" ", "faz_num_licenca_ambiental", S}, {" ", "faz_num_licenca_operacao", S},
        {"NIRF", "faz_num_nirf", S}, {" ", "faz_num_sisbov", S}, {"PROPRIEDADE_ENDERECO", "faz_endereco", S},
        {"PROPRIEDADE_CIDADE", "faz_cidade", S}, {"PROPRIEDADE_ESTADO", "faz_estado", S},
        {"PROPRIEDADE_CEP", "faz_cep", S}, {"ID_LOTE_ECOTRACE", "nr_lote_abate", S}, {"SEQUENCIA", "nr_escala_abate", S},
        {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", S}, {"CURRAIS", "nr_currais", S}, {"SIGLA", "mercado", S},
        {"QUANTIDADE", "qtde", I}, {"ESPECIE", "tipo_animal", S}, {"GTAS", "gtas", S},
        {"NOME_PRODUTOR", "prod_nome_razaosocial", S}, {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", S},
        {"INSCRICAO_PRODUTOR", "prod_num_ie", S}, {"NUMERO_RG", "prod_rg", S},
        {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", S}, {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", D},
        {"ENDERECO", "prod_endereco", S}, {"CIDADE", "prod_cidade", S}, {"UF", "prod_estado", S}, {"CEP", "prod_cep", S},
        {"E_MAIL", "prod_email", S}, {" ", "dt_alteracao_escala", D}, {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", S},
    });
    return mapa;
}

const MapaJSON &MapaNotaProdutor()
{
    static const MapaJSON mapa = porColuna({
        {"CHAVE_ACESSO", "chave", S}, {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", S}, {"SERIE", "serie", S}});
    return mapa;
}

const MapaJSON &MapaCarcaca()
{
    static const MapaJSON mapa = porColuna({
        {"id_acabamento", "in_id_acabamento", I}, {"id_conformacao", "in_id_conformacao", I},
        {"id_contusao", "in_flag_contusao", I}, {"data_abate", "in_dt_abate", D},
        {"id_destino_abate", "in_id_destino_abate", I}, {"id_destino_mercado", "in_id_destino_mercado", N},
        {"st_genero_animal", "in_st_genero_animal", S}, {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", S},
        {"id_escala_abate", "in_nr_escala_abate", I}, {"id_empresa_abate", "in_id_empresa_abate", S},
        {"st_forn_ie", "in_st_forn_ie", S}, {"id_status_integracao", "in_id_status_integracao", I},
        {"nr_banda", "in_nr_banda", I}, {"id_maturidade", "in_id_maturidade", I}, {"nr_lote_abate", "in_nr_lote_abate", S},
        {"id_raca", "in_id_raca", I}, {"nr_sequencial", "in_nr_sequencial", I},
        {"nr_sequencial_final", "in_nr_sequencial_final", I}, {"st_sisbov", "in_st_sisbov", S},
        {"st_chip", "in_st_chip", S}, {"peso", "in_peso", N}, {"in_dif", "in_dif", S},
        {"cod_barra_ind", "in_cod_barra_ind", S},
    });
    return mapa;
}

const MapaJSON &MapaPesagem()
{
    static const MapaJSON mapa = porColuna({
        {"DATA_ABATE", "in_dt_abate", D}, {"SEQUENCIA", "in_nr_sequencial", I}, {"CARCACA", "in_nr_banda", I},
        {"PESO", "in_peso", N}, {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", S}});
    return mapa;
}

const MapaJSON &MapaPesagemSemLote()
{
    static const MapaJSON mapa = porColuna({
        {"DATA_ABATE", "in_dt_abate", D}, {"SEQUENCIA", "in_nr_sequencial", I}, {"CARCACA", "in_nr_banda", I},
        {"PESO", "in_peso", N}});
    return mapa;
}

const MapaJSON &MapaCarcacaLote()
{
    static const MapaJSON mapa = porColuna({
        {"DATA_ABATE", "in_dt_abate", D}, {"SEQUENCIA", "in_nr_sequencial", I}, {"CARCACA", "in_nr_banda", I},
        {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", S}});
    return mapa;
}

const MapaJSON &MapaFornecedorLote()
{
    static const MapaJSON mapa = porColuna({
        {"data_abate", "v_dt_abate", D}, {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", S}, {"st_forn_ie", "v_forn_ie", S},
        {"forn_nfs", "v_forn_nfes", S}, {"nr_lote_abate", "v_nr_lote_abate", S}, {"nr_sequencial", "v_nr_sequencial", I},
        {"nr_sequencial_final", "v_nr_sequencial_final", I}, {"id_escala_abate", "v_nr_escala_abate", I}});
    return mapa;
}

const MapaJSON &MapaLadoCarcaca()
{
    static const MapaJSON mapa = porColuna({
        {"dt_abate", "in_dt_abate", D}, {"nr_sequencial", "in_nr_sequencial", I}, {"nr_lote_abate", "in_nr_lote_abate", S},
        {"nr_lado", "in_nr_lado", I}});
    return mapa;
}

} // namespace integrations
