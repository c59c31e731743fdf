/*
 * Reads what an order document prints into four in-memory tables, so the layout and the e-mail
 * work from them without further queries. carregaDadosOrdem runs one statement per table with the
 * order number as its parameter, and carrega copies each result under the column names the SQL
 * gives. Those names are the contract with the report and the mail code, which look columns up by
 * text: renaming an alias here means changing it there too.
 */
#include "dadosordem.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace purchase_orders {

using platform::db::Session;
using platform::report::TableDataSource;

namespace {

// One row per item, with the order's own columns repeated on each. The inner joins leave no row
// for an order without items or a company without a parametros row. Item values are rounded before
// they are summed, so the total equals the printed lines: 18.50 x 300.00 x 10 gives 55500.00. A
// join that matched two rows for one item would repeat it and inflate both window totals. The
// document number is the property's CNPJ, else the CNPJ of a type F producer flagged as having
// one, else the producer's cpf_cnpj. A 14-digit company CNPJ is punctuated, 11222333000181
// becoming 11.222.333/0001-81; other text stays as stored.
const char *const kRelatorio = R"SQL(
SELECT /*PRG# 3362*/
       e.razao_social AS fornecedor, e.razao_social,
       trim(COALESCE(e.endereco, '')) AS enderecoempresa,
       trim(COALESCE(e.cidade, '') || CASE WHEN e.uf IS NULL THEN '' ELSE ' - ' || e.uf END) AS cidadeempresa,
       COALESCE(e.telefone, '') || ' / ' || COALESCE(e.fax, '') AS fonefax,
       regexp_replace(COALESCE(e.cnpj, ''), '^(\d{2})(\d{3})(\d{3})(\d{4})(\d{2})$', '\1.\2.\3/\4-\5')
           || ' / ' || COALESCE(e.inscricao_estadual, '') AS cnpj_inscricao,
       e.smtp AS host_smtp, e.porta AS porta_smtp, e.possui_conexao_segura_ssl, e.smtp AS host_pop3,
       e.pop3 AS porta_pop3, e.porta_internet, e.e_mail_comprador, e.utiliza_autenticacao_servidor,
       COALESCE(s.gravar_senha_autenticacao, 0) AS gravar_senha_autenticacao, s.senha_autenticacao,
       xarvo.usuario() AS usuario,
       o.id_ordem_compra_gado, o.data_emissao, o.data_compra, o.data_embarque, o.data_abate, o.observacao,
       o.observacao_recebimento, o.quantidade_caminhao, o.justificativa_acima_tabela,
       xarvo_pec.pkg_propriedade_rural_distanc_distancia_propriedade_rural(o.id_propriedade_rural, o.codigo_empresa, 'T')
         + xarvo_pec.pkg_propriedade_rural_distanc_distancia_propriedade_rural(o.id_propriedade_rural, o.codigo_empresa, 'A')
           AS km_frete,
       to_char(o.id_entidade_acessor, 'FM00000000') AS id_entidade_acessor, ag.nome AS nome_assessor,
       to_char(o.id_entidade_proprietario, 'FM00000000') AS id_entidade_proprietario, pr.nome AS nome_pecuarista,
       pr.email AS e_mail_pecuarista,
       to_char(o.id_propriedade_rural, 'FM00000000') AS id_propriedade_rural,
       prop.descricao AS descricao_propriedade_rural,
       to_char(o.sequencial_transportadora, 'FM00000000') AS sequencial_transportadora,
       t.razao_social AS razao_transportadora,
       COALESCE(NULLIF(prop.cnpj, ''),
                CASE WHEN pr.tipo_entidade = 'F' AND pc.possui_cnpj = 1 THEN NULLIF(pc.cnpj, '') END,
                pr.cpf_cnpj) AS cpf_cnpj,
       prop.inscricao_estadual AS inscricao_produtor,
       trim(COALESCE(prop.endereco, '') || CASE WHEN prop.numero IS NULL THEN '' ELSE ', ' || prop.numero END) AS endereco,
       prop.cep, cid.descricao AS descricao_cidade, cid.uf, COALESCE(prop.telefone, pr.telefone) AS fone, pr.fax,
       CASE WHEN o.peso_morto = 1 THEN 'Morto' ELSE 'Vivo' END AS tipopeso,
       CASE WHEN o.tipo_frete = 'C' THEN 'A Cargo do Comprador' ELSE 'A Cargo do Produtor' END AS tipofrete,
       esp.descricao AS descricao_especie, i.quantidade, i.peso_medio, i.valor_pauta, i.valor_arroba,
       ROUND(i.peso_medio * i.valor_arroba * i.quantidade, 2) AS valoritem,
       sum(ROUND(i.peso_medio * i.valor_arroba * i.quantidade, 2)) OVER () AS valor_total,
       sum(i.quantidade) OVER () AS quantidade_cabecas,
       COALESCE(par.aprovacao_ordem_compra, 0) AS aprovacao_ordem_compra,
       poi.valor_base AS valor_tabela_preco, poi.valor_margem_negociacao AS valor_tabela_tolerancia,
       pp.termo_de_aceite
  FROM xarvo_pec.ordem_compra_gado o
  JOIN xarvo_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = o.id_ordem_compra_gado
  JOIN xarvo_pec.especie_gado esp ON esp.id_especie_gado = i.id_especie_gado
  JOIN xarvo_ven.entidade pr ON pr.id_entidade = o.id_entidade_proprietario
  JOIN xarvo_fis.empresa e ON e.codigo_empresa = o.codigo_empresa
  JOIN xarvo_pec.parametros par ON par.codigo_empresa = o.codigo_empresa
  LEFT JOIN xarvo_ven.entidade ag ON ag.id_entidade = o.id_entidade_acessor
  LEFT JOIN xarvo_pec.pecuarista pc ON pc.id_entidade = o.id_entidade_proprietario
  LEFT JOIN xarvo_pec.propriedade_rural prop ON prop.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN xarvo_fin.cep cp ON cp.cep = prop.cep
  LEFT JOIN xarvo_fin.cidade cid ON cid.id_cidade = cp.codigo_cidade
  LEFT JOIN xarvo_ven.transportadora t ON t.sequencial_transportadora = o.sequencial_transportadora
  LEFT JOIN xarvo_pec.parametro_ordem_compra_gado pp ON pp.codigo_empresa = o.codigo_empresa
  LEFT JOIN xarvo_pec.preco_originacao_item poi
         ON poi.id_preco_originacao = o.id_preco_originacao AND poi.id_especie_gado = i.id_especie_gado
  LEFT JOIN xarvo.senha_email_usuario s ON s.usuario = xarvo.usuario()
 WHERE o.id_ordem_compra_gado = $1
 ORDER BY o.id_ordem_compra_gado, i.id_item_ordem_compra_gado
)SQL";

// The bank is an outer join, so an advance without a bank code still prints, with an empty bank
// name. Only a stored 0 in deduz_acerto_final reads as Não; a null falls to the ELSE and reads as
// Sim.
const char *const kAdiantamentos = R"SQL(
SELECT /*PRG# 3362*/ a.data_pagamento, a.tipo, a.favorecido, a.codigo_banco, b.nome AS nome_banco, a.agencia,
       a.conta_corrente, a.valor, CASE WHEN a.deduz_acerto_final = 0 THEN 'Não' ELSE 'Sim' END AS deduzir
  FROM xarvo_pec.adiantamento_compra_gado a
  LEFT JOIN xarvo_fin.banco b ON b.codigo_banco = a.codigo_banco
 WHERE a.id_ordem_compra_gado = $1
 ORDER BY a.data_pagamento
)SQL";

// The label depends on the order alone and is therefore the same on each row, which lets the
// report take it from the first. With 30 negotiated days it reads Preços Negociados com Prazo
// Mínimo de 30 dias; with null or 0 it is the plain title.
const char *const kNegociacao = R"SQL(
SELECT oc.valor_tabela, oc.valor_negociado, pi.unidade_compra, pi.valor_margem_negociacao, pi.id_especie_gado,
       esp.descricao,
       CASE WHEN COALESCE(o.dias_prazo_negociado, 0) > 0
            THEN 'Preços Negociados com Prazo Mínimo de ' || o.dias_prazo_negociado || ' dias'
            ELSE 'Preços Negociados' END AS label_precos_negociados
  FROM xarvo_pec.preco_originacao_item_oc oc
  JOIN xarvo_pec.preco_originacao_item pi ON pi.id_preco_originacao_item = oc.id_preco_originacao_item
  JOIN xarvo_pec.especie_gado esp ON esp.id_especie_gado = pi.id_especie_gado
  JOIN xarvo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = oc.id_ordem_compra_gado
 WHERE oc.id_ordem_compra_gado = $1
 ORDER BY pi.id_especie_gado
)SQL";

// The quoted aliases keep their capitals and accents, and the report names its columns with
// exactly that spelling. Terms sort by the days of the payment form, a missing form counting as 0,
// then by date, with the row's key settling ties.
const char *const kFormasPagamento = R"SQL(
SELECT /*PRG# 3362*/ f.codigo_forma_pagamento AS "Código", fp.descricao AS "Descrição", f.data AS "Data",
       f.porcentagem AS "Percentual", et.descricao AS especie_titulo, f.valor_parcela
  FROM xarvo_pec.forma_pagamento_ordem_compra f
  LEFT JOIN xarvo_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = f.codigo_forma_pagamento
  LEFT JOIN xarvo_fin.especie_titulo et ON et.sequencial_especie_titulo = f.sequencial_especie_titulo
 WHERE f.id_ordem_compra_gado = $1
 ORDER BY COALESCE(fp.dias, 0), f.data, f.id_forma_pagamen_ordem_compra
)SQL";

// Replaces the whole table. The columns are taken from the result itself, so a column added to a
// statement reaches the report without a change here, and a result without rows still leaves the
// table with its column names.
void carrega(TableDataSource &destino, Session &session, const char *sql, double ordem)
{
    // The statements hold accented text, so they are decoded as UTF-8.
    const auto r = session.exec(QString::fromUtf8(sql), {ordem});
    QStringList colunas;
    for (int c = 0; c < r.columnCount(); ++c)
        colunas << r.columnName(c);
    destino = TableDataSource(colunas);
    for (int row = 0; row < r.rowCount(); ++row) {
        // Values are gathered in the order of the column names above; the two loops must run over
        // the same range or values would land under the wrong name.
        QVariantList valores;
        for (int c = 0; c < r.columnCount(); ++c)
            valores << r.value(row, c);
        destino.addRow(valores);
    }
}

} // namespace

// Meant for columns of the order, company or parties, which repeat on each row. An item column
// asked for here would give the first item's value alone.
QVariant DadosOrdem::campo(const QString &coluna) const
{
    return semItens() ? QVariant() : Q_Relatorio.value(0, coluna);
}

// The advances table is looked up by name before it is read: to_regclass gives null for an unknown
// table instead of raising an error, which in PostgreSQL would spoil a transaction the caller has
// open. When it is skipped, Q_RelatorioAdiantamento keeps its initial state and the other three
// are still filled.
DadosOrdem carregaDadosOrdem(Session &session, double ordem)
{
    DadosOrdem dados;
    carrega(dados.Q_Relatorio, session, kRelatorio, ordem);
    // The advances belong to their own module; an installation without it
    // prints the order without them.
    if (!session.scalar(QStringLiteral("SELECT to_regclass('xarvo_pec.adiantamento_compra_gado')")).isNull())
        carrega(dados.Q_RelatorioAdiantamento, session, kAdiantamentos, ordem);
    carrega(dados.QNegociacaoEspecie, session, kNegociacao, ordem);
    carrega(dados.Q_Forma_Pagamento, session, kFormasPagamento, ordem);
    return dados;
}

} // namespace purchase_orders
