#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace purchase_orders::tickets {

/// The first and the last carcass weighing a ticket covers
/// (`ID_CARCACA_PESAGEM`); every totals query is restricted to it.
struct CarcassRange {
    double first = 0;
    double last = 0;
};

/// The lot header (`Q_PesagemCarcaca`), its columns as the ticket prints them.
struct LotHeader {
    QString pecuarista;        ///< "Pecuarista"
    QString numeroLote;        ///< NUMERO_LOTE
    QString propriedade;       ///< "Propriedade Rural"
    QString sequencia;         ///< SEQUENCIA
    QString ordemCompra;       ///< "Ordem Compra"
    QString cidade;            ///< "Cidade"
    QString uf;                ///< UF
    QString cabecas;           ///< "Cabeças"
    QString especie;           ///< "Espécie" (up to 200 characters)
    QString dataInicio;        ///< DATA_INICIO, text "dd/mm/yyyy"
    QString horaInicio;        ///< HORA_INICIO, text "hh:mi"
    QDate dataAbate;           ///< the order's slaughter date
    QString descricaoDestino;  ///< DESCRICAO_DESTINO
    QString observacoes;       ///< OBSERVACOES
};

/// One row of the carcass list (`Q_Principal`).
struct CarcassWeighing {
    double id = 0;  ///< ID_CARCACA_PESAGEM
    int item = 0;   ///< "Item": 1, 2, ... in the order of the IDs
    QString especie;
    double idEspecie = 0;
    double numeroCarcaca1 = 0;
    double peso = 0;
    double numeroCarcaca2 = 0;
    double peso2 = 0;
    double total = 0;
    double pesoArroba = 0;        ///< "Peso@": ROUND(Total / 15, 2)
    double idTipificacao = 0;
    QString pesagemUnica;         ///< "U": weighed as one piece
    double sequenciaAbateRegistro = 0;
};

/// `Q_Totalizacao`: the lot's totals over carcasses and condemned animals.
struct LotTotals {
    double totalFinal = 0;
    double qtdeCabecas = 0;
    double media = 0;
    double mediaArroba = 0;
    double qtdeCabecasItens = 0;
    double totalFinalItens = 0;
    double mediaItens = 0;
    double mediaArrobaItem = 0;
    double totalArroba = 0;  ///< "TOTAL@": TRUNC(total / 15, 2)
};

struct SpeciesRow {
    double id = 0;
    QString descricao;
};

/// A row of the classification, typification or quality tables.
struct GroupTotal {
    QString descricao;
    double quantidade = 0;
    double peso = 0;
    double media = 0;  ///< not in the typification table
};

/// A row of the combined table of variant "LAYOUT_D".
struct CombinedTotal {
    QString especie;
    QString classificacao;
    QString tipificacao;
    QString qualidade;
    double quantidade = 0;
    double peso = 0;
    double media = 0;
};

/// A row of layout L's classification table priced with the lot's prices.
struct PricedClassification {
    QString descricao;
    double quantidade = 0;
    double peso = 0;
    double media = 0;
    double mediaArroba = 0;  ///< "Média@"
    double valorArroba = 0;  ///< "Valor@"
};

/// Header of layouts I and J.
struct SlaughterOrderHeader {
    QString razaoEmpresa;
    double lote = 0;
    QDate dataImpressa;
    QDate dataAbate;
    QString pecuarista;
    QString usuario;
    QString assessor;
    QString fazenda;
    QString cidade;
    QString contrato;
};

/// A carcass of layouts I and J, in slaughter order.
struct SlaughterOrderCarcass {
    std::optional<double> sequenciaAbate;  ///< empty without a slaughter record
    QString especie;
    double peso1 = 0;
    double peso2 = 0;
    double pesoTotal = 0;
    double peso1Descontado = 0;
    double peso2Descontado = 0;
    double pesoTotalDescontado = 0;
    double pesoArroba = 0;
    QString classificacao;  ///< typification description
    QString faixaPeso;      ///< weight-classification description
};

/// A summary row of layouts I and J (species, weight class, typification, discount).
struct SlaughterOrderSummaryRow {
    QString especie;
    QString classificacao;  ///< weight class
    QString destino;        ///< typification
    double desconto = 0;
    double qtdeCabecas = 0;
    double pesoBruto = 0;
    double quebraPeso = 0;
    double pesoLiquido = 0;
    double mediaKg = 0;
    double mediaKgArroba = 0;
};

/// The totals over every summary row of layouts I and J.
struct SlaughterOrderSummaryTotals {
    double qtdeCabecasTotal = 0;
    double pesoBrutoTotal = 0;
    double quebraPesoTotal = 0;
    double pesoLiquidoTotal = 0;
    double mediaKgTotal = 0;
};

/// Header of layout G.
struct WeighingReportHeader {
    QDate dataAbate;
    QString assessor;
    QString pecuarista;
    double lote = 0;
    QString horaInicio;  ///< "hh24:mi", empty when the lot has no start
    QString horaFim;     ///< "hh24:mi", empty when the lot has no end
};

/// A carcass of layout G, numbered in the order the query sorts them.
struct WeighingReportCarcass {
    int numero = 0;
    QString especie;  ///< "Espécie": species and class, padded to 20
    double peso = 0;
    double peso2 = 0;
    double total = 0;
};

/// A summary row of layout G with its group's and the report's totals.
struct WeighingReportSummaryRow {
    QString especie;
    int condenado = 0;  ///< 0 weighings, 1 condemned carcasses
    double quantidade = 0;
    double peso = 0;
    double media = 0;
    int totalLinha = 0;  ///< rows of the group
    double quantidadeGrupo = 0;
    double pesoGrupo = 0;
    double mediaGrupo = 0;
    double quantidadeTotal = 0;
    double pesoTotal = 0;
    double mediaTotal = 0;
    int ultimaLinha = 0;  ///< rows of the summary
};

}  // namespace purchase_orders::tickets
