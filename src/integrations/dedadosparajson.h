#pragma once

#include <QString>

#include <vector>

namespace integrations {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One column of a data set and the JSON key and type an outside API expects for it.
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &nomeColunaDataSet, const QString &nomeColunaAPI, TJSONTipoCampo tipoDoCampoJSON)
        : m_nomeColunaDataSet(nomeColunaDataSet), m_nomeColunaAPI(nomeColunaAPI), m_tipoDoCampoJSON(tipoDoCampoJSON)
    {
    }

    QString NomeColunaDataSet() const { return m_nomeColunaDataSet; }
    QString NomeColunaAPI() const { return m_nomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return m_tipoDoCampoJSON; }
    void SetNomeColunaDataSet(const QString &value) { m_nomeColunaDataSet = value; }
    void SetNomeColunaAPI(const QString &value) { m_nomeColunaAPI = value; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { m_tipoDoCampoJSON = value; }

private:
    QString m_nomeColunaDataSet;
    QString m_nomeColunaAPI;
    TJSONTipoCampo m_tipoDoCampoJSON;
};

// A key map: items in the order they were added (duplicates kept), each an
// item text (the column name, or the API field name where the map keeps no
// column) and its entry.
class MapaJSON
{
public:
    struct Item {
        QString texto;
        TDeDadosParaJSON dados;
    };

    void add(const QString &texto, const TDeDadosParaJSON &dados) { m_itens.push_back({texto, dados}); }
    int count() const { return int(m_itens.size()); }
    const Item &at(int i) const { return m_itens.at(size_t(i)); }
    // The first item whose text is texto; -1 when none.
    int IndexOf(const QString &texto) const;
    // The entry of the first item whose text is texto; nullptr when none.
    const TDeDadosParaJSON *find(const QString &texto) const;

private:
    std::vector<Item> m_itens;
};

// Bank-slip issuing API.
const MapaJSON &MapaTitulo();
const MapaJSON &MapaTipoImpressao();
const MapaJSON &MapaCedente();
const MapaJSON &MapaConta();
const MapaJSON &MapaConvenio();
// Cattle-traceability API.
const MapaJSON &MapaEscalaAbate();
const MapaJSON &MapaNotaProdutor();
const MapaJSON &MapaCarcaca();
const MapaJSON &MapaPesagem();
const MapaJSON &MapaPesagemSemLote();
const MapaJSON &MapaCarcacaLote();
const MapaJSON &MapaFornecedorLote();
const MapaJSON &MapaLadoCarcaca();

} // namespace integrations
